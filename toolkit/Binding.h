#pragma once

// Binds a form's controls to the fields of its class and its handler names to methods, by the
// names in its form description. A name without a binding, a binding that names no control or
// handler of the description, or a control of another kind than its field, is an error in the
// program and throws std::logic_error.

#include "Button.h"
#include "Form.h"
#include "Label.h"
#include "Memo.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

template <class Form> struct TBinding {
    using Handler = void (Form::*)(TObject* sender);
    using Target = std::variant<TLabel * Form::*, TMemo * Form::*, TButton * Form::*, Handler>;

    std::string_view Name;
    Target Member;
};

namespace BindingDetail {
[[noreturn]] void Fail(std::string_view what, std::string_view name);

// Fails unless every binding names what it binds: a field a control, a method a handler.
template <class Form>
void CheckBindingsAreUsed(const TFormDescription& description,
                          const std::vector<TBinding<Form>>& bindings) {
    for (const TBinding<Form>& binding : bindings) {
        const bool handler =
            std::holds_alternative<typename TBinding<Form>::Handler>(binding.Member);
        bool named = false;
        for (const TControlDescription& control : description.Controls) {
            named = named || (handler ? control.OnClick : control.Name) == binding.Name;
        }
        if (!named) {
            Fail(handler ? "no event for handler" : "no control for field", binding.Name);
        }
    }
}
} // namespace BindingDetail

template <class Form> void BindForm(Form& form, const std::vector<TBinding<Form>>& bindings) {
    BindingDetail::CheckBindingsAreUsed(form.Description(), bindings);
    const auto find = [&bindings](std::string_view name) -> const TBinding<Form>* {
        for (const TBinding<Form>& binding : bindings) {
            if (binding.Name == name) {
                return &binding;
            }
        }
        return nullptr;
    };
    for (const TControlDescription& control : form.Description().Controls) {
        const TBinding<Form>* binding = find(control.Name);
        if (binding == nullptr) {
            BindingDetail::Fail("no field for control", control.Name);
        }
        std::visit(
            [&](auto member) {
                using Member = decltype(member);
                if constexpr (std::is_same_v<Member, typename TBinding<Form>::Handler>) {
                    BindingDetail::Fail("a handler is named like control", control.Name);
                } else {
                    using Field =
                        std::remove_pointer_t<std::remove_reference_t<decltype(form.*member)>>;
                    auto* typed = dynamic_cast<Field*>(form.FindControl(control.Name));
                    if (typed == nullptr) {
                        BindingDetail::Fail("field of another kind for control", control.Name);
                    }
                    form.*member = typed;
                }
            },
            binding->Member);
        if (control.OnClick.empty()) {
            continue;
        }
        const TBinding<Form>* handler = find(control.OnClick);
        const auto* method =
            handler ? std::get_if<typename TBinding<Form>::Handler>(&handler->Member) : nullptr;
        auto* button = dynamic_cast<TButton*>(form.FindControl(control.Name));
        if (method == nullptr || button == nullptr) {
            BindingDetail::Fail("no handler", control.OnClick);
        }
        button->OnClick = [&form, method = *method](TObject* sender) { (form.*method)(sender); };
    }
}
