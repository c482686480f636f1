#include "view/BodyRenderer.h"

namespace {
// Constant-initialised: the models folder installs its maker from a static initialiser.
BodyRenderer::Maker gBodyRendererMaker;
}  // namespace

void BodyRenderer::SetMaker(Maker maker) { gBodyRendererMaker = maker; }

BodyRenderer::Lease::Lease()
    : _renderer(gBodyRendererMaker.make != nullptr ? gBodyRendererMaker.make() : nullptr) {}

BodyRenderer::Lease::~Lease() {
    if (_renderer != nullptr && gBodyRendererMaker.end != nullptr) {
        gBodyRendererMaker.end();
    }
}
