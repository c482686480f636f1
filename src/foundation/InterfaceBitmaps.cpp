/*
 * Creates the shared object on the first request and returns the same one until DeleteInstance,
 * after which a new request creates another.
 */
#include "foundation/InterfaceBitmaps.h"

namespace {
InterfaceBitmaps* gInterfaceBitmapsInstance = nullptr;
}

InterfaceBitmaps* InterfaceBitmaps::Instance() {
    if (gInterfaceBitmapsInstance == nullptr) {
        gInterfaceBitmapsInstance = new InterfaceBitmaps;
    }
    return gInterfaceBitmapsInstance;
}

void InterfaceBitmaps::DeleteInstance() {
    delete gInterfaceBitmapsInstance;
    // Without this reset, Instance() would go on returning the deleted object.
    gInterfaceBitmapsInstance = nullptr;
}
