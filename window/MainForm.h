#pragma once

// The program's window: plain text on the left, its bytes as hex text on the right, and a
// button for each direction.

#include "Binding.h"
#include "Button.h"
#include "Form.h"
#include "Label.h"
#include "Memo.h"

class TFormMain : public TForm {
public:
    TFormMain();

    TLabel* Label1 = nullptr;
    TMemo* Memo1 = nullptr;
    TLabel* Label2 = nullptr;
    TMemo* Memo2 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    // Writes the bytes of the left box's text as hex text into the right box.
    void Button1Click(TObject* Sender);

    // Writes the bytes decoded from the right box's hex text into the left box.
    void Button2Click(TObject* Sender);
};

// The window's form description.
const TFormDescription& FormMainDescription();

extern TFormMain* FormMain;
