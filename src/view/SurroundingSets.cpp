#include "view/SurroundingSets.h"

#include "foundation/GlobalSettings.h"
#include "foundation/Painter.h"
#include "props/PropStadium.h"
#include "props/PropStands.h"
#include "props/PropUDArena.h"

SurroundingSets::SurroundingSets() = default;

SurroundingSets::~SurroundingSets() {
    _arena.reset();
    _stadium.reset();
    _stands.reset();
}

void SurroundingSets::Create() {
    prv_Stands();
    prv_Stadium();
    prv_Arena();
}

PropStands& SurroundingSets::prv_Stands() {
    if (!_stands) {
        _stands = std::make_unique<PropStands>();
        _stands->Draw(Painter::kRender);
    }
    return *_stands;
}

PropStadium& SurroundingSets::prv_Stadium() {
    if (!_stadium) {
        _stadium = std::make_unique<PropStadium>();
    }
    return *_stadium;
}

PropUDArena& SurroundingSets::prv_Arena() {
    if (!_arena) {
        _arena = std::make_unique<PropUDArena>();
    }
    return *_arena;
}

// Each set is made when it is first drawn: the first frame makes only the one it shows.
int SurroundingSets::Draw(unsigned int renderMode, bool indoor) {
    if (indoor) {
        return prv_Arena().Draw(renderMode);
    }
    Painter& painter = Painter::Get();
    painter.AlphaTest(true, 0.7f);
    // The settings in use now: they may have been read again since this was made.
    switch (GlobalSettings::Instance()->GetSceneryType()) {
        case 1:
            prv_Stands().Draw(renderMode);
            break;
        case 2:
            prv_Stadium().Draw(renderMode);
            break;
        default:
            break;
    }
    painter.AlphaTest(false, 0.7f);
    return 0;
}
