#pragma once

#include "foundation/PerformerModels.h"

// What the canvas asks of the performers' 3D bodies as it draws one: the bodies
// loaded on first use, whether the current performer has a body, its two halves,
// and the low-poly marker in its place. The models folder's model control
// implements it and installs its maker at start-up; the renderer lives as long as
// the Gui that leases it.
class BodyRenderer : public PerformerModels {
public:
    // Loads the bodies' data (the canvas's GL context current) unless loaded.
    virtual void LoadBodies() = 0;
    // Whether the current instance can be drawn as a body.
    virtual bool CanRenderCurrentModel() const = 0;
    // Whether the low-poly marker could be loaded.
    virtual bool HasMarker() const = 0;
    virtual void RenderMarker() = 0;
    // Colours the marker for the simple figure: its material takes the colour as diffuse
    // and specular light and four fifths of it as ambient light.
    virtual void ColourMarker(const unsigned char rgb[3]) = 0;
    // The halves of the current instance (the caller sets the matrices).
    virtual void RenderCurrentModelTop(bool lit) = 0;
    virtual void RenderCurrentModelBottom(bool lit) = 0;
    // The bodies seen small between these two go out together, in one draw at the end.
    virtual void BeginFarBatch() = 0;
    virtual void EndFarBatch() = 0;

    // How the models folder makes its one renderer and ends it.
    struct Maker {
        BodyRenderer* (*make)() = nullptr;
        void (*end)() = nullptr;
    };
    static void SetMaker(Maker maker);

    // The renderer from its making to its end; empty while no maker is installed.
    class Lease {
    public:
        Lease();
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        BodyRenderer* get() const { return _renderer; }
        BodyRenderer* operator->() const { return _renderer; }

    private:
        BodyRenderer* _renderer = nullptr;
    };
};
