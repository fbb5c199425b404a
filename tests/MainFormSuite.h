#pragma once

// A suite of tests on the program's main form: made and shown once before the suite's first
// test, torn down with the application after its last.

#include "Application.h"
#include "MainForm.h"
#include "Probe.h"

#include <gtest/gtest.h>

class MainFormSuite : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Application->Initialize();
        Application->CreateForm(FormMain);
        FormMain->Show();
        Probe::ProcessEvents();
    }

    static void TearDownTestSuite() { Application->Shutdown(); }
};
