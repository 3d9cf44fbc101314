// A static Qt built without Direct2D leaves the DirectWrite font database out of Qt Gui, while
// the windows platform plugin still names it for "-platform windows:fontengine=directwrite".
// The program never asks for that engine; when someone does on the command line, this stands
// in for the missing constructor (linked by name, see CMakeLists.txt) and says so.
#include <cstdlib>
#include <windows.h>

extern "C" void QuorvaneNoDirectWriteFontDatabase(void*)
{
    MessageBoxW(nullptr,
        L"Die Schriftdarstellung \x201e"
        L"directwrite\x201c ist in diesem Programm nicht "
        L"enthalten. Bitte ohne \x201e"
        L"fontengine=directwrite\x201c starten.",
        L"Quorvane", MB_ICONERROR | MB_OK);
    std::exit(1);
}
