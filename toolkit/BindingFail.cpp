/*
 * Throws std::logic_error worded as what, a space, then name: "no handler Button1Click".
 */
#include "Binding.h"

void BindingDetail::Fail(std::string_view what, std::string_view name) {
    throw std::logic_error(std::string(what) + " " + std::string(name));
}
