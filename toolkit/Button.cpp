#include "Button.h"

#include "Application.h"

void TButton::Click() {
    if (OnClick) {
        Application->Guarded([this] { OnClick(this); });
    }
}
