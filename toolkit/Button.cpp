#include "Button.h"

#include "Application.h"
#include "BusyPointer.h"

void TButton::Click() {
    if (OnClick) {
        // The busy pointer is gone again before an error box shows.
        Application->RunCommand([this] {
            const TBusyPointer busy;
            OnClick(this);
        });
    }
}
