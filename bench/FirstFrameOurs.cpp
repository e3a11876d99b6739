// The program's own start-up, gone after its first frame.
#include <QWidget>

#include "FirstFrame.h"
#include "TApplication.h"
#include "Unit1.h"

int main() {
    Application->Initialize();
    Application->CreateForm(SliderExampleForm);
    if (SliderExampleForm) QuitAfterFirstFrame(*SliderExampleForm->Widget());
    return Application->Run();
}
