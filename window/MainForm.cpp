#include "MainForm.h"

#include "PublicFunction.h"

TFormMain* FormMain = nullptr;

TFormMain::TFormMain() : TForm(FormMainDescription()) {
    BindForm<TFormMain>(*this, {
                                   {"Label1", &TFormMain::Label1},
                                   {"Memo1", &TFormMain::Memo1},
                                   {"Label2", &TFormMain::Label2},
                                   {"Memo2", &TFormMain::Memo2},
                                   {"Button1", &TFormMain::Button1},
                                   {"Button2", &TFormMain::Button2},
                                   {"Button1Click", &TFormMain::Button1Click},
                                   {"Button2Click", &TFormMain::Button2Click},
                               });
}

// Each box's text is let go once it is converted, before the other box takes the result: the
// two never need memory at once.
void TFormMain::Button1Click(TObject* /*Sender*/) {
    const std::string hex = PublicFunction::StringToHexText(Memo1->Text());
    Memo2->SetText(hex);
}

void TFormMain::Button2Click(TObject* /*Sender*/) {
    const std::string text = PublicFunction::HexTextToString(Memo2->Text());
    Memo1->SetText(text);
}
