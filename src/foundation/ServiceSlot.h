#pragma once

// Where the model keeps a service that the window side may install in place of
// its own default (the painter, the field view, the tool hand-over, the body
// models). The default is the service's base class, made on first use.
template <class Service>
class ServiceSlot {
public:
    static Service& Get() { return _installed != nullptr ? *_installed : prv_Default(); }
    // Null puts the default back; the caller keeps ownership of what it installs.
    static void Set(Service* service) { _installed = service; }

private:
    static Service& prv_Default() {
        static Service service;
        return service;
    }

    static inline Service* _installed = nullptr;
};
