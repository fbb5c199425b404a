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

void TFormMain::Button1Click(TObject* /*Sender*/) {
    Memo2->SetText(PublicFunction::StringToHexText(Memo1->Text()));
}

void TFormMain::Button2Click(TObject* /*Sender*/) {
    Memo1->SetText(PublicFunction::HexTextToString(Memo2->Text()));
}
