/*
 * Checks that undo and redo bring back the state of drum sets, flags and uniform parts, with
 * in-memory fakes in place of the real targets. A test changes a fake by hand, records an action
 * that points at it, steps through undo and redo, then reads the fake's public fields. The drum
 * set and flag actions are given only their target, so they have to be built before the change and
 * pick up the newer state later. The accessory, colour and texture actions are handed both the old
 * and the new values.
 */
#include "uniforms/ModelPart.h"
#include "undo/UADrumSetChange.h"
#include "undo/UAFlagChange.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UAUniformAccessory.h"
#include "undo/UAUniformColour.h"
#include "undo/UAUniformTextureLoad.h"
#include "undo/UndoSingleton.h"
#include "undo/UniformEditorTarget.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <map>
#include <set>

namespace {

// The shade of red marks an image: tests fill images with different values and later tell from one
// pixel which of them came back.
wxImage Filled(unsigned char red) {
    wxImage image(2, 2);
    image.SetRGB(wxRect(0, 0, 2, 2), red, 0, 0);
    return image;
}

// An invalid image reads as 0. The tests fill with values above 0, so a lost image fails the
// comparison instead of matching it.
unsigned char RedOf(const wxImage& image) { return image.IsOk() ? image.GetRed(0, 0) : 0; }

// Holds just the drums a test puts in, so a test can leave some out and see how an action copes
// with the gaps.
class FakeDrumSet : public DrumSetTextures {
public:
    bool GetDrumTexture(const wxString& type, wxImage& image) const override {
        const auto it = drums.find(type);
        // For a missing drum the caller's image is left as it was, so the return value is what
        // tells the two cases apart.
        if (it == drums.end()) {
            return false;
        }
        image = it->second;
        return true;
    }
    void SetDrumTexture(const wxImage& image, const wxString& type) override {
        // operator[] would insert a missing type, so the count is checked first. Without it, a
        // write for Tenor would give a set that has just a snare a second drum.
        if (drums.count(type) != 0) {
            drums[type] = image;
        }
    }
    std::map<wxString, wxImage> drums;
};

// Setting the texture resets the scale, as the real flag does.
class FakeFlag : public FlagLooks {
public:
    wxImage GetTextureImage() const override { return texture; }
    wxImage GetShapeImage() const override { return shape; }
    void GetScale(float& x, float& y) const override { x = scaleX, y = scaleY; }
    wxColour GetFlagColour() const override { return flagColour; }
    wxColour GetPoleColour() const override { return poleColour; }
    unsigned char GetFlagAlpha() const override { return alpha; }
    bool IsColourOverlay() const override { return overlay; }
    void SetFlagColour(const wxColour& colour) override { flagColour = colour; }
    void SetPoleColour(const wxColour& colour) override { poleColour = colour; }
    void SetColourOverlay(bool on) override { overlay = on; }
    void SetFlagAlpha(unsigned char value) override { alpha = value; }
    void SetShapeImage(const wxImage& image) override { shape = image; }
    // Because of the reset, a restore has to call this before SetScale: with a saved scale of 1.5,
    // the other order would end at 1.0.
    void SetTextureImage(const wxImage& image) override {
        texture = image;
        scaleX = scaleY = 1.0f;
    }
    void SetScale(float x, float y) override { scaleX = x, scaleY = y; }

    // The flag test expects these starting values back after an undo, apart from the scale, which
    // it changes before it records the action.
    wxImage texture = Filled(10);
    wxImage shape = Filled(20);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    wxColour flagColour{255, 0, 0};
    wxColour poleColour{0, 0, 255};
    unsigned char alpha = 255;
    bool overlay = false;
};

// The editor's state as the uniform actions see it.
class FakeEditor : public UniformEditorTarget {
public:
    // The slot is read from the part, so _accessory must be set before this call. A slot holds one
    // part: attaching a second one for Arms replaces the first.
    void AttachAccessory(ModelPart* part) override { worn[part->_accessory] = part; }
    void DetachAccessory(const wxString& slot) override { worn.erase(slot); }
    // The current part is left alone here, so a test that finds it changed knows that the action
    // called SetCurrentPart itself.
    void SetPartColour(ModelPart* part, const wxColour& colour, bool on) override {
        part->_colour = colour;
        overlay[part] = on;
    }
    void SetCurrentPart(ModelPart* part) override { current = part; }
    // Folder and file name are joined with a bar so that one comparison checks both: "/u/Blue/"
    // and "Sash.png" are kept as "/u/Blue/|Sash.png".
    bool LoadTexture(const wxString& folder, const wxString& fileName, ModelPart* part, bool shape) override {
        (shape ? shapes : textures)[part] = folder + "|" + fileName;
        // Only a texture brings a material with it; a shape loaded for a bare region leaves it
        // bare.
        if (!shape) {
            bare.erase(part);
        }
        return true;
    }
    void UnloadTexture(ModelPart* part, bool shape, bool dropMaterial) override {
        (shape ? shapes : textures).erase(part);
        // dropMaterial counts for a texture alone: unloading a shape with it set doesn't mark the
        // region as bare.
        if (!shape && dropMaterial) {
            bare.insert(part);
        }
    }

    std::map<wxString, ModelPart*> worn;
    std::map<ModelPart*, bool> overlay;
    std::map<ModelPart*, wxString> textures;
    std::map<ModelPart*, wxString> shapes;
    std::set<ModelPart*> bare;  // regions without a material
    ModelPart* current = nullptr;
};

}  // namespace

// The action is never told the new image, so the red of 99 that redo brings back has to be read
// from the drum set after the change, when undo runs.
TEST(EquipmentUndo, DrumSetChangeRestoresOnlyTheChangedDrum) {
    FakeDrumSet drums;
    drums.drums = {{"Snare", Filled(1)}, {"Tenor", Filled(2)}, {"Bass", Filled(3)}, {"Cymbals", Filled(4)}};
    UndoSingleton stack;
    stack.AddAction(new UADrumSetChange(&drums));
    // The editor changes the snare's pixels in place: the snapshot must not follow.
    drums.drums["Snare"].SetRGB(0, 0, 99, 0, 0);
    drums.drums["Snare"] = Filled(99);
    stack.Undo();
    EXPECT_EQ(RedOf(drums.drums["Snare"]), 1);
    EXPECT_EQ(RedOf(drums.drums["Tenor"]), 2);
    EXPECT_EQ(RedOf(drums.drums["Bass"]), 3);
    EXPECT_EQ(RedOf(drums.drums["Cymbals"]), 4);
    stack.Redo();
    EXPECT_EQ(RedOf(drums.drums["Snare"]), 99);
    EXPECT_EQ(RedOf(drums.drums["Tenor"]), 2);
}

TEST(EquipmentUndo, DrumSetWithoutADrumAndNoDrumSet) {
    FakeDrumSet drums;
    drums.drums = {{"Snare", Filled(1)}};
    // Silences wxWidgets log output until the end of the test.
    wxLogNull quiet;
    UADrumSetChange change(&drums);
    drums.drums["Snare"] = Filled(7);
    change.HandleUndo();
    EXPECT_EQ(RedOf(drums.drums["Snare"]), 1);
    EXPECT_EQ(drums.drums.size(), 1u);  // no drum is made for the blank snapshots
    // No expectation follows: the check is that neither the constructor nor the step dereferences
    // the null drum set.
    UADrumSetChange none(nullptr);
    none.HandleUndo();
}

TEST(EquipmentUndo, FlagChangeKeepsTheScaleTheTextureWouldReset) {
    FakeFlag flag;
    // Both factors differ from 1.0, so a scale lost to the texture's reset can't pass for a
    // restored one.
    flag.SetScale(1.5f, 0.8f);
    UndoSingleton stack;
    stack.AddAction(new UAFlagChange(&flag));
    // This also sets the scale to 1.0, so that is the value redo must bring back, although no
    // SetScale call follows the recording.
    flag.SetTextureImage(Filled(50));
    flag.SetShapeImage(Filled(60));
    flag.SetFlagColour(wxColour(1, 2, 3));
    flag.SetPoleColour(wxColour(4, 5, 6));
    flag.SetFlagAlpha(128);
    flag.SetColourOverlay(true);
    stack.Undo();
    EXPECT_EQ(RedOf(flag.texture), 10);
    EXPECT_EQ(RedOf(flag.shape), 20);
    EXPECT_FLOAT_EQ(flag.scaleX, 1.5f);
    EXPECT_FLOAT_EQ(flag.scaleY, 0.8f);
    EXPECT_EQ(flag.flagColour, wxColour(255, 0, 0));
    EXPECT_EQ(flag.poleColour, wxColour(0, 0, 255));
    EXPECT_EQ(flag.alpha, 255);
    EXPECT_FALSE(flag.overlay);
    stack.Redo();
    EXPECT_EQ(RedOf(flag.texture), 50);
    EXPECT_EQ(RedOf(flag.shape), 60);
    EXPECT_FLOAT_EQ(flag.scaleX, 1.0f);
    EXPECT_EQ(flag.flagColour, wxColour(1, 2, 3));
    EXPECT_EQ(flag.alpha, 128);
    EXPECT_TRUE(flag.overlay);
    UAFlagChange none(nullptr);
    none.HandleUndo();
}

TEST(EquipmentUndo, AccessoryChosenForAnEmptySlotAndThenAnother) {
    FakeEditor editor;
    ModelPart gauntlets("Gauntlets Winds");
    gauntlets._accessory = "Arms";
    ModelPart drums("Gauntlets Drums");
    drums._accessory = "Arms";
    UndoSingleton stack;
    // An empty slot gets an accessory, then the accessory is exchanged.
    editor.AttachAccessory(&gauntlets);
    // "None" and nullptr describe the slot before the change. With no earlier part to attach,
    // undoing this action has to detach by slot name.
    stack.AddAction(new UAUniformAccessory(&editor, "Arms", "None", nullptr, gauntlets._name, &gauntlets));
    editor.AttachAccessory(&drums);
    stack.AddAction(new UAUniformAccessory(&editor, "Arms", gauntlets._name, &gauntlets, drums._name, &drums));

    stack.Undo();
    EXPECT_EQ(editor.worn["Arms"], &gauntlets);
    stack.Undo();
    // The slot itself must be gone. count is used because operator[] would insert a null entry for
    // it.
    EXPECT_EQ(editor.worn.count("Arms"), 0u);
    stack.Redo();
    EXPECT_EQ(editor.worn["Arms"], &gauntlets);
    stack.Redo();
    EXPECT_EQ(editor.worn["Arms"], &drums);
}

TEST(EquipmentUndo, ColourAndOverlayReturnTogetherAndThePartBecomesCurrent) {
    FakeEditor editor;
    ModelPart shirt("ShirtFront");
    ModelPart head("Head");
    editor.SetPartColour(&shirt, wxColour(255, 255, 255), true);
    UndoSingleton stack;
    // The old colour and overlay come first, then the new ones: white with the overlay on, then
    // blue with it off. One action carries both, so they can't return separately.
    stack.AddAction(new UAUniformColour(&editor, &shirt, wxColour(255, 255, 255), true, wxColour(0, 0, 200), false));
    editor.SetPartColour(&shirt, wxColour(0, 0, 200), false);
    // Another part is made current before each step, so finding the shirt there afterwards shows
    // that the step selected it.
    editor.SetCurrentPart(&head);

    stack.Undo();
    EXPECT_EQ(shirt._colour, wxColour(255, 255, 255));
    EXPECT_TRUE(editor.overlay[&shirt]);
    EXPECT_EQ(editor.current, &shirt);
    editor.SetCurrentPart(&head);
    stack.Redo();
    EXPECT_EQ(shirt._colour, wxColour(0, 0, 200));
    EXPECT_FALSE(editor.overlay[&shirt]);
    EXPECT_EQ(editor.current, &shirt);
}

TEST(EquipmentUndo, TextureAndShapeOfACopiedRegionReturnInOneStep) {
    FakeEditor editor;
    ModelPart shirt("ShirtFront");
    editor.LoadTexture("/u/Blue/", "/u/Blue/ShirtFront.png", &shirt, false);
    editor.LoadTexture("/u/Blue/", "/u/Blue/ShirtFrontAlpha.png", &shirt, true);
    // The copy from another profile: both loads as one group.
    auto* group = new UAMultipleUndos(new UAUniformTextureLoad(&editor, &shirt, "/u/Blue/", "/u/Red/",
                                                               "/u/Blue/ShirtFront.png", "/u/Red/ShirtFront.png", false));
    group->AddAction(new UAUniformTextureLoad(&editor, &shirt, "/u/Blue/", "/u/Red/", "/u/Blue/ShirtFrontAlpha.png",
                                              "/u/Red/ShirtFrontAlpha.png", true));
    UndoSingleton stack;
    stack.AddAction(group);
    editor.LoadTexture("/u/Red/", "/u/Red/ShirtFront.png", &shirt, false);
    editor.LoadTexture("/u/Red/", "/u/Red/ShirtFrontAlpha.png", &shirt, true);

    stack.Undo();
    EXPECT_EQ(editor.textures[&shirt], "/u/Blue/|/u/Blue/ShirtFront.png");
    EXPECT_EQ(editor.shapes[&shirt], "/u/Blue/|/u/Blue/ShirtFrontAlpha.png");
    // One undo has to empty the stack; two separate entries would leave one still to be undone.
    EXPECT_FALSE(stack.CanUndo());
    stack.Redo();
    EXPECT_EQ(editor.textures[&shirt], "/u/Red/|/u/Red/ShirtFront.png");
    EXPECT_EQ(editor.shapes[&shirt], "/u/Red/|/u/Red/ShirtFrontAlpha.png");
}

// A region's first texture and shape have no earlier file: undoing them takes
// the images away, the texture with the material made for it; redo loads them again.
TEST(EquipmentUndo, TheFirstTextureAndShapeOfARegionAreTakenAwayAgain) {
    FakeEditor editor;
    ModelPart gauntlets("Gauntlets");
    UndoSingleton stack;
    auto* group = new UAMultipleUndos(
        new UAUniformTextureLoad(&editor, &gauntlets, "", "/u/Blue/", "", "Gauntlets.png", false, true));
    group->AddAction(new UAUniformTextureLoad(&editor, &gauntlets, "", "/u/Blue/", "", "GauntletsAlpha.png", true, true));
    stack.AddAction(group);
    editor.LoadTexture("/u/Blue/", "Gauntlets.png", &gauntlets, false);
    editor.LoadTexture("/u/Blue/", "GauntletsAlpha.png", &gauntlets, true);

    stack.Undo();
    EXPECT_EQ(editor.textures.count(&gauntlets), 0u);
    EXPECT_EQ(editor.shapes.count(&gauntlets), 0u);
    // The mark comes from unloading the texture. The shape's action has the same last argument,
    // but unloading a shape adds nothing to this set.
    EXPECT_EQ(editor.bare.count(&gauntlets), 1u);
    stack.Redo();
    EXPECT_EQ(editor.textures[&gauntlets], "/u/Blue/|Gauntlets.png");
    EXPECT_EQ(editor.shapes[&gauntlets], "/u/Blue/|GauntletsAlpha.png");
    // Loading the texture again during redo is what clears the mark, as the fake erases it on a
    // texture load.
    EXPECT_EQ(editor.bare.count(&gauntlets), 0u);

    // A region that had a material keeps it when its first texture is undone.
    ModelPart sash("Sash");
    // The last argument is false here and true for the gauntlets. Undo must pass that on as
    // dropMaterial, so the sash loses its texture without being marked as bare.
    stack.AddAction(new UAUniformTextureLoad(&editor, &sash, "", "/u/Blue/", "", "Sash.png", false, false));
    editor.LoadTexture("/u/Blue/", "Sash.png", &sash, false);
    stack.Undo();
    EXPECT_EQ(editor.textures.count(&sash), 0u);
    EXPECT_EQ(editor.bare.count(&sash), 0u);
}
