// The parts of a form that are the same on every platform: its controls, found by name, and the
// tab cycle through them. The window itself is the platform's (qt/QtForm.cpp).

#include "Form.h"

#include "Button.h"
#include "Label.h"
#include "Memo.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

std::unique_ptr<TControl> CreateControl(TForm& form, const TControlDescription& description) {
    switch (description.Kind) {
    case TControlKind::Label:
        return std::make_unique<TLabel>(form, description);
    case TControlKind::Memo:
        return std::make_unique<TMemo>(form, description);
    case TControlKind::Button:
        return std::make_unique<TButton>(form, description);
    }
    return nullptr;
}

} // namespace

// Controls are created in description order, whatever their tab order.
void TForm::CreateControls() {
    std::vector<std::pair<int, TControl*>> stops;
    for (const TControlDescription& control : description_.Controls) {
        controls_.push_back(CreateControl(*this, control));
        if (control.TabOrder >= 0) {
            // The raw pointer stays valid while controls_ grows, since growth moves the
            // unique_ptrs and not the controls they own.
            stops.emplace_back(control.TabOrder, controls_.back().get());
        }
    }
    // Only the tab order is compared, and stability keeps equal ones in description order: orders
    // 2, 0, -1, 0 give the second, fourth, then first control.
    std::ranges::stable_sort(stops, {}, &std::pair<int, TControl*>::first);
    for (const auto& stop : stops) {
        tabCycle_.push_back(stop.second);
    }
    // This waits until every control exists, so a label may name one that comes later in the
    // description.
    CheckFocusControls();
}

void TForm::CheckFocusControls() const {
    for (const TControlDescription& control : description_.Controls) {
        if (!control.FocusControl.empty() && FindControl(control.FocusControl) == nullptr) {
            throw std::logic_error("no control for focus control " +
                                   std::string(control.FocusControl));
        }
    }
}

// The match is exact, case included, and the first of several equal names wins.
TControl* TForm::FindControl(std::string_view name) const {
    for (const auto& control : controls_) {
        if (control->Name() == name) {
            return control.get();
        }
    }
    return nullptr;
}

TControl* TForm::NextInTabCycle(const TControl& current, bool forward) const {
    const auto at = std::ranges::find(tabCycle_, &current);
    // An empty cycle ends here too, so the modulo below never divides by zero.
    if (at == tabCycle_.end()) {
        return nullptr;
    }
    const std::size_t count = tabCycle_.size();
    const auto index = static_cast<std::size_t>(at - tabCycle_.begin());
    // Adding count - 1 steps back without taking the unsigned index below zero: of 3 stops, back
    // from 0 gives (0 + 2) % 3 = 2.
    return tabCycle_[(index + (forward ? 1 : count - 1)) % count];
}
