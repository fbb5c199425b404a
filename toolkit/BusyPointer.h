#pragma once

// The busy pointer: shown over the program's windows from the construction of a TBusyPointer
// until its destruction, by an exception too. Every button click runs its handler inside one.
// Nested ones keep it up until the outermost ends; then the pointer is what it was before.

#include "Types.h"

class TBusyPointer : public TObject {
public:
    TBusyPointer();
    ~TBusyPointer() override;
};
