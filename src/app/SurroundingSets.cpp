/*
 * Builds all three scenery sets together on the first draw, then draws at most one per call: the
 * arena indoors, otherwise the one that the settings' scenery type picks.
 */
#include "app/SurroundingSets.h"

#include "foundation/GlobalSettings.h"
#include "foundation/Painter.h"
#include "sets/PropStadium.h"
#include "sets/PropStands.h"
#include "sets/PropUDArena.h"

SurroundingSets::SurroundingSets() : _settings(GlobalSettings::Instance()) {}

SurroundingSets::~SurroundingSets() {
    _arena.reset();
    _stadium.reset();
    _stands.reset();
}

void SurroundingSets::Create() {
    if (!_stands) {
        _stands = std::make_unique<PropStands>();
        _stands->Draw(Painter::kRender);
    }
    if (!_stadium) {
        _stadium = std::make_unique<PropStadium>();
    }
    if (!_arena) {
        _arena = std::make_unique<PropUDArena>();
    }
}

int SurroundingSets::Draw(unsigned int renderMode, bool indoor) {
    if (!_stands) {
        Create();
    }
    if (indoor) {
        return _arena->Draw(renderMode);
    }
    Painter& painter = Painter::Get();
    // The outdoor sets draw with the alpha test at 0.7, switched off again below so that later
    // drawing does not inherit it; the arena returns before this.
    painter.AlphaTest(true, 0.7f);
    switch (_settings->GetSceneryType()) {
        case 1:
            _stands->Draw(renderMode);
            break;
        case 2:
            _stadium->Draw(renderMode);
            break;
        // Types other than 1 and 2 draw nothing.
        default:
            break;
    }
    painter.AlphaTest(false, 0.7f);
    return 0;
}
