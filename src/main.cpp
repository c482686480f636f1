#include "app/Cadenzia.h"
#include "foundation/Utf8Locale.h"

wxIMPLEMENT_APP_NO_MAIN(Cadenzia);

int main(int argc, char** argv) {
    cdz::misc::EnsureUtf8Locale();
    return wxEntry(argc, argv);
}
