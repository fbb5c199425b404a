#pragma once

// The base of every control on a form: its name and the form that owns it.

#include "Types.h"

#include <string>
#include <string_view>

class TForm;

class TControl : public TObject {
public:
    const std::string& Name() const { return name_; }
    TForm& Owner() const { return owner_; }

protected:
    TControl(TForm& owner, std::string_view name) : name_(name), owner_(owner) {}

private:
    std::string name_;
    TForm& owner_;
};
