// The program's entry: the application object, the main form from its description, the loop.

#include "Application.h"
#include "MainForm.h"

int main() {
    try {
        Application->Initialize();
        Application->CreateForm(FormMain);
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    // The platform's services end here, not from an exit handler after main.
    Application->Shutdown();
    return 0;
}
