// The parts of the application object that are the same on every platform.

#include "Application.h"

namespace {
TApplication theApplication;
}

TApplication* const Application = &theApplication;

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form.get();
    }
    forms_.push_back(std::move(form));
}

void TApplication::DestroyForms() {
    forms_.clear();
    mainForm_ = nullptr;
}
