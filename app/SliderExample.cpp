#include "TApplication.h"
#include "Unit1.h"

// The program takes no command line.
int main() {
    Application->Initialize();
    Application->CreateForm(SliderExampleForm);
    return Application->Run();
}
