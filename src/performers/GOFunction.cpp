/*
 * Stores a named member-function pointer and calls it on a given list, doing nothing when either
 * pointer is null.
 */
#include "performers/GOFunction.h"

#include "performers/PerformerListSingleton.h"

GOFunction::GOFunction(Callback callback, std::string name) : GroupableObject(std::move(name)), _callback(callback) {}

GOFunction::~GOFunction() = default;

void GOFunction::Call(PerformerListSingleton* list, int argument) const {
    if (list != nullptr && _callback != nullptr) {
        (list->*_callback)(argument);
    }
}
