// The prop file (.prp): one pointer to a prop, as the props tool reads it.
#include "FuzzSupport.h"

#include "archive/CheckedTextIArchive.h"
#include "props/Prop.h"
#include "props/PropMulti.h"

#include <memory>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    std::istringstream in(FuzzText(data, size));
    std::unique_ptr<PropBase> prop;
    try {
        cdz::files::CheckedTextIArchive archive(in);
        PropBase* root = nullptr;
        archive >> root;
        prop.reset(root);
    } catch (const std::exception&) {
    }
    if (prop) {
        // A read prop can be copied and measured.
        std::unique_ptr<PropBase> copy(prop->ClonePropBase());
        (void)copy->GetStandingHeight(VECTOR3(0.0f, 0.0f, 0.0f), VECTOR3(0.0f, 0.0f, 0.0f), 0.0f);
    }
    return 0;
}
