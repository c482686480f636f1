// Writes one seed per fuzz target, each a document the model itself produces.
#include "FuzzSupport.h"

#include "../tests/documents/DrillBuilder.h"
#include "../tests/support/ZipBytes.h"
#include "documents/DrillDocument.h"
#include "documents/DrillJson.h"
#include "documents/ProductionFile.h"
#include "documents/PropFile.h"
#include "archive/TextOArchive.h"
#include "foundation/FieldSettings.h"
#include "props/Prop.h"
#include "props/PropMulti.h"

#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <fstream>
#include <utility>

int main(int argc, char** argv) {
    // Without an output folder the program ends with status 2 before it writes anything.
    if (argc < 2) {
        return 2;
    }
    // This has to come before BuildDrill, because it also destroys the performer and set
    // singletons and so would empty a drill built earlier.
    FuzzPrepare();
    const wxString out = argv[1];
    // The file streams below do not create folders, so each target's folder is made first. The
    // full flag also makes missing parents and accepts a folder that already exists, so a second
    // run works.
    for (const char* target :
         {"FuzzDrillArchive", "FuzzProductionArchive", "FuzzDrillJson", "FuzzEnsembleJson", "FuzzExchangeArchive",
          "FuzzCanvasArchive", "FuzzPropArchive"}) {
        wxFileName::Mkdir(out + "/" + target, 0777, wxPATH_MKDIR_FULL);
    }
    // Called for what it leaves in shared state, as no result is taken: the ensemble seed below is
    // emitted from the performer singleton.
    cdz::test::BuildDrill(2, 3);
    ProductionInfo production;
    production.SetNumberOfSegments(2);
    // The line break gives the seeds a text value that spans two lines.
    production.SetNotes("two\nlines");
    TimelineRecord timeline;
    DrillDocument document(production, timeline);
    wxString error;
    const wxString drill = out + "/FuzzDrillArchive/drill.drl";
    const wxString show = out + "/FuzzProductionArchive/show.Cdz";
    document.WriteFile(drill, error);
    ProductionFile::Write(production, show, error);
    std::ofstream(std::string((out + "/FuzzDrillJson/drill.json").utf8_str()))
        << DrillJson::ToText(DrillJson::Emit(production));
    JsonValue ensemble = JsonValue::object();
    ensemble["type"] = "CadenziaEnsemble";
    PerformerListSingleton::GetInstance()->EmitEnsembleJson(ensemble);
    std::ofstream(std::string((out + "/FuzzEnsembleJson/ensemble.json").utf8_str())) << DrillJson::ToText(ensemble);
    wxFFileOutputStream file(out + "/FuzzExchangeArchive/show.Cadenzia");
    wxZipOutputStream zip(file);
    // Packs the two files written above, read back from disk, so this loop must follow both
    // writes. Each new entry closes the one before it.
    for (const auto& [source, entry] : {std::pair{drill, "Drills/drill.drl"}, std::pair{show, "Drills/show.Cdz"}}) {
        wxFFileInputStream in(source);
        zip.PutNextEntry(entry);
        zip.Write(in);
    }
    // A folder entry with no file in it, so the seed also holds a bare directory.
    zip.PutNextDirEntry("Music");
    // Closing the zip writes its central directory into the file stream, so it must come before
    // the file is closed.
    zip.Close();
    file.Close();
    // A production with a uniform, and one whose uniform archive holds another in turn.
    const std::string uniform = cdz::test::Zip(
        {{"Uniforms/Male/Blue.uni", "Directory = Blue/\nName = Blue\n"}, {"Uniforms/Male/Blue/Banner.jpg", "banner"}});
    std::ofstream(std::string((out + "/FuzzExchangeArchive/uniform.Cadenzia").utf8_str()), std::ios::binary)
        << cdz::test::Zip({{"Drills/drill.drl", "drill"}, {"Uniforms/Male/Blue.uniform", uniform}});
    // Three archives inside one another: the exchange archive holds Outer.uniform, that holds
    // Inner.uniform, and only there lies Blue.uni.
    std::ofstream(std::string((out + "/FuzzExchangeArchive/nested.Cadenzia").utf8_str()), std::ios::binary)
        << cdz::test::Zip({{"Uniforms/Male/Outer.uniform", cdz::test::Zip({{"Uniforms/Male/Inner.uniform", uniform}})}});
    // An archive whose directory declares 1000 bytes for a member that holds 64 KiB.
    std::ofstream(std::string((out + "/FuzzExchangeArchive/lying.Cadenzia").utf8_str()), std::ios::binary)
        << cdz::test::WithDeclaredSizes(
               cdz::test::Zip({{"Drills/drill.drl", "drill"}, {"Drills/big.drl", std::string(64 << 10, '\0')}}, 9),
               {{"Drills/big.drl", 1000u}}, cdz::test::Records::DirectoryOnly);
    // An entry 2,000 levels deep, alone and in a uniform archive; a uniform archive whose
    // second uniform file names a folder outside its own, and that file lying loose.
    std::string deep;
    // Starts at 1 because the file name is the last level: 1999 folders "d/" and x.txt make 2000
    // levels, a path of 3998 + 5 = 4003 characters.
    for (int level = 1; level < 2000; ++level) {
        deep += "d/";
    }
    deep += "x.txt";
    std::ofstream(std::string((out + "/FuzzExchangeArchive/deep.Cadenzia").utf8_str()), std::ios::binary)
        << cdz::test::Zip({{"Drills/drill.drl", "drill"}, {deep, "x"}});
    // Here the three folders Uniforms/Male/Blue come before the deep path, so the entry lies 2003
    // levels down.
    std::ofstream(std::string((out + "/FuzzExchangeArchive/deep-uniform.Cadenzia").utf8_str()), std::ios::binary)
        << cdz::test::Zip({{"Uniforms/Male/Blue.uniform",
                            cdz::test::Zip({{"Uniforms/Male/Blue.uni", "Directory = Blue/\nName = Blue\n"},
                                            {"Uniforms/Male/Blue/" + deep, "x"}})}});
    // Blue.uni comes first and is well-formed, so a reader that looks at the first uniform file
    // alone does not meet the second. Counted from Uniforms/Male, two of the four steps up reach
    // the folder holding Uniforms and the other two climb above it.
    const cdz::test::ZipMembers hostile = {
        {"Uniforms/Male/Blue.uni", "Directory = Blue/\nName = Blue\n"},
        {"Uniforms/Male/Evil.uni", "Directory = ../../../../escape/\nName = Evil\n"}};
    std::ofstream(std::string((out + "/FuzzExchangeArchive/second-uni.Cadenzia").utf8_str()), std::ios::binary)
        << cdz::test::Zip({{"Uniforms/Male/Blue.uniform", cdz::test::Zip(hostile)}});
    std::ofstream(std::string((out + "/FuzzExchangeArchive/loose-uni.Cadenzia").utf8_str()), std::ios::binary)
        << cdz::test::Zip(hostile);

    // A custom canvas with numbering, as the canvas editor saves it.
    FieldSettings canvas;
    canvas.SetFieldType(FieldSettings::kCustom, true);
    canvas.SetFieldSize(250.0f, 120.0f);
    canvas.GetNumbering().GetSide(0)->SetIncrement(5);
    {
        // The inner block ends the archive before the stream it writes to, and closes the file at
        // the brace.
        std::ofstream file(std::string((out + "/FuzzCanvasArchive/canvas.cnv").utf8_str()));
        cdz::files::TextOArchive archive(file);
        archive << static_cast<const FieldSettings&>(canvas);
    }
    // A plain prop and a combined one, as the props tool saves them.
    Prop box;
    box.SetSize(VECTOR3(0.5f, 0.25f, 0.75f));
    box.SetPropType(Prop::kCutout, true);
    PropMulti combined;
    // The combined prop gets a heap copy, so box stays a separate local that is written alone
    // below.
    combined.AddProp(new Prop(box), 30.0f, VECTOR3(1.0f, 2.0f, 0.0f));
    combined.AddProp(new Prop, 0.0f, VECTOR3(0.0f, 0.0f, 0.0f));
    PropFile::Write(box, out + "/FuzzPropArchive/box.prp", error);
    PropFile::Write(combined, out + "/FuzzPropArchive/combined.prp", error);
    return 0;
}
