/*
 * Builds a scratch program folder of generated Cal3D XML files and makes it the process's working
 * folder, so tests can open paths such as data/Male01Bottom.cfg as the program would. The
 * constructor makes the directories, moves into the root and writes the files by relative path;
 * the destructor moves back and deletes the tree. The text builders only return strings, and the
 * writers put them on disk relative to the current folder. A test that calls the writers directly
 * therefore needs a live fixture first, or its files land elsewhere.
 */
#pragma once

#include "support/TestHome.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace cdz::test {

// A small body model in Cal3D's XML formats, written by the test: a skeleton
// of a root, a left foot (bone 1) and a head; a box of a body 40 x 30 x 180
// (model units, centimetres) on the root; one material of a uniform colour;
// and 24 cycles of one second, cycle k lifting the foot by 5 + k at its middle.
// The program folder's layout (data/Male01Top.cfg ...) is made in a scratch
// folder, which becomes the working folder while the fixture lives.
class CalFixture {
public:
    static constexpr int kRed = 200, kGreen = 30, kBlue = 40;

    // The initialiser records the working folder before the body changes it; the destructor needs
    // that value to return.
    CalFixture() : _previous(std::filesystem::current_path()) {
        // The counter is raised before use, so the first fixture of a process gets calfixture1,
        // the next calfixture2, and they share no files.
        _root = std::filesystem::path(CurrentHome()) / ("calfixture" + std::to_string(++Counter()));
        // Write opens files but makes no folders, so these must exist before the first file is
        // written.
        std::filesystem::create_directories(_root / "data" / "Male01");
        std::filesystem::create_directories(_root / "data" / "Female");
        std::filesystem::create_directories(_root / "data" / "LowerBody");
        std::filesystem::create_directories(_root / "data" / "Pit");
        // The paths below are relative. Moving this after a Write would put that file in the
        // caller's folder.
        std::filesystem::current_path(_root);
        WriteBodyFiles("data/Male01/");
        WriteBodyFiles("data/Female/");
        // The 4000 here must match the "4000 =" key in the .uni files below.
        WriteBodyFiles("data/LowerBody/", 4000);
        WriteBodyFiles("data/Pit/");
        for (const char* model : {"Male01", "Female"}) {
            // Comparing through std::string compares the text; two const char pointers would
            // compare addresses.
            const std::string folder = std::string("Male01") == model ? "Male01/" : "Female/";
            Write(std::string("data/") + model + "Bottom.cfg", Config("data/LowerBody/", 24));
            Write(std::string("data/") + model + "Top.cfg", Config("data/" + folder, 3));
            // The ids 1801 and 1900 are repeated as the material threads of the two equipment
            // meshes below; change them together.
            Write(std::string("data/") + folder + "ModelParts.cfg",
                  "# parts\nName = Body\nId = 0\nAccessory = No\nMesh = body.xmf\n"
                  "Name = trumpet\nId = 1801\nAccessory = Equip\nMesh = trumpet_mesh.xmf\n"
                  "Name = Saber\nId = 1900\nAccessory = Equip\nMesh = saber_mesh.xmf\nAnimations = saber.xml\n");
            Write(std::string("data/") + folder + "saber.xml",
                  "<?xml version=\"1.0\"?><EQUIPMENT><ANIMATION NAME=\"Set\"><ANIMATION_FILENAME>saberSet.xaf"
                  "</ANIMATION_FILENAME><REPEAT>true</REPEAT></ANIMATION></EQUIPMENT>\n");
            // A lift of 1 sets this cycle apart from the body's cycles, whose lifts run from 5 to
            // 28.
            Write(std::string("data/") + folder + "saberSet.xaf", FootCycle(1.0f));
            Write(std::string("data/") + folder + "trumpet_mesh.xmf", Box(1801, 0, 5, 120, 10, 10, 10));
            Write(std::string("data/") + folder + "saber_mesh.xmf", Box(1900, 0, 5, 120, 4, 4, 60));
        }
        // The file name carries its folder below data/. It points at cycle 5, which WriteBodyFiles
        // wrote with a lift of 10 and which repeats nowhere else in this list.
        Write("data/LowerBody/lowerAnimations.xml",
              "<?xml version=\"1.0\"?>\n<REGION>\n"
              "<ANIMATION NAME=\"Kneel\"><ANIMATION_FILENAME>LowerBody/anim05.xaf</ANIMATION_FILENAME>"
              "<REPEAT>false</REPEAT><FADEIN>0.25</FADEIN></ANIMATION>\n</REGION>\n");
        for (const char* model : {"Male", "Female"}) {
            const std::string folder = std::string("Uniforms/") + model + "/";
            std::filesystem::create_directories(folder + "Cadenzia");
            Write(folder + "Cadenzia.uni", "Directory = Cadenzia/\nName = Cadenzia\nEditable = false\n0 = uniform.xrf\n4000 = uniform.xrf\n");
            Write(folder + "Cadenzia/uniform.xrf", Material(kRed, kGreen, kBlue));
        }
        Write("data/LowPolyMarker.cfg", Config("data/LowerBody/", 1));
        Write("data/Pit/Gong.cfg", Config("data/Pit/", 1));
    }
    // Leaves the folder before deleting it, since some systems refuse to remove a working folder.
    // The error code keeps a failed removal from throwing out of the destructor.
    ~CalFixture() {
        std::filesystem::current_path(_previous);
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    const std::filesystem::path& Root() const { return _root; }

    // Binary mode keeps CR LF in a test's text as written. The temporary stream closes at the end
    // of the statement, so the file can be read on return.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // A configuration of the fixture's files in folder, with the first `animations` cycles.
    static std::string Config(const std::string& folder, int animations) {
        // Asking for more than 24 animations would name files that WriteBodyFiles does not make.
        std::ostringstream out;
        out << "# fixture body\nscale = 1.0\npath = " << folder << "\nskeleton = skeleton.xsf\n";
        for (int k = 0; k < animations; ++k) {
            out << "animation = " << AnimationName(k) << "\n";
        }
        // The last line needs its line feed too: the loader does not read a final line without
        // one.
        out << "mesh = body.xmf\nmaterial = uniform.xrf\n";
        return out.str();
    }

    // Two digits, so 7 gives anim07.xaf. Valid for 0 to 99; at 100 the tens digit would become a
    // colon.
    static std::string AnimationName(int k) {
        return std::string("anim") + char('0' + k / 10) + char('0' + k % 10) + ".xaf";
    }

    // The lower body's mesh wears thread 4000, the others thread 0.
    static void WriteBodyFiles(const std::string& folder, int thread = 0) {
        Write(folder + "skeleton.xsf", Skeleton());
        // Centre 90 with half height 90 makes the body stand from z = 0 to 180, its feet on the
        // ground.
        Write(folder + "body.xmf", Box(thread, 0, 0, 90, 20, 15, 90));
        Write(folder + "uniform.xrf", Material(kRed, kGreen, kBlue));
        for (int k = 0; k < 24; ++k) {
            Write(folder + AnimationName(k), FootCycle(5.0f + k));
        }
    }

    static std::string Skeleton() {
        auto bone = [](int id, const char* name, int parent, float x, float z, const std::string& children,
                       int childCount) {
            std::ostringstream out;
            // The local translation is the plain negative of the bone's offset. That inverts the
            // placement only because no bone is rotated and each parent is at the origin; a bone
            // under footL would have to include the foot's 10 as well.
            out << "<BONE ID=\"" << id << "\" NAME=\"" << name << "\" NUMCHILDS=\"" << childCount << "\">\n"
                << "<TRANSLATION>" << x << " 0 " << z << "</TRANSLATION>\n<ROTATION>0 0 0 1</ROTATION>\n"
                << "<LOCALTRANSLATION>" << -x << " 0 " << -z << "</LOCALTRANSLATION>\n"
                << "<LOCALROTATION>0 0 0 1</LOCALROTATION>\n<PARENTID>" << parent << "</PARENTID>\n"
                << children << "</BONE>\n";
            return out.str();
        };
        // The ids follow the order of the bones, and each child count must agree with the CHILDID
        // lines passed beside it.
        return "<HEADER MAGIC=\"XSF\" VERSION=\"910\" />\n<SKELETON NUMBONES=\"3\">\n" +
               bone(0, "root", -1, 0, 0, "<CHILDID>1</CHILDID>\n<CHILDID>2</CHILDID>\n", 2) +
               bone(1, "footL", 0, 10, 0, "", 0) + bone(2, "head", 0, 0, 170, "", 0) + "</SKELETON>\n";
    }

    // A box on the root bone of half sizes (hx, hy, hz) around (cx, cy, cz), using material thread `thread`.
    static std::string Box(int thread, float cx, float cy, float cz, float hx, float hy, float hz) {
        std::ostringstream out;
        out << "<HEADER MAGIC=\"XMF\" VERSION=\"910\" />\n<MESH NUMSUBMESH=\"1\">\n<SUBMESH NUMVERTICES=\"8\" "
            << "NUMFACES=\"12\" MATERIAL=\"" << thread
            << "\" NUMLODSTEPS=\"0\" NUMSPRINGS=\"0\" NUMMORPHS=\"0\" NUMTEXCOORDS=\"0\">\n";
        // The three bits of v choose the corner. For the body box, v = 5 (binary 101) gives high
        // x, low y, high z: (20, -15, 180).
        for (int v = 0; v < 8; ++v) {
            const float x = cx + (v & 1 ? hx : -hx);
            const float y = cy + (v & 2 ? hy : -hy);
            const float z = cz + (v & 4 ? hz : -hz);
            // 0.577 is about 1/√3, so each normal is a unit vector pointing out along the corner's
            // diagonal.
            out << "<VERTEX ID=\"" << v << "\" NUMINFLUENCES=\"1\">\n<POS>" << x << " " << y << " " << z
                << "</POS>\n<NORM>" << (v & 1 ? 0.577 : -0.577) << " " << (v & 2 ? 0.577 : -0.577) << " "
                << (v & 4 ? 0.577 : -0.577) << "</NORM>\n<INFLUENCE ID=\"0\">1</INFLUENCE>\n</VERTEX>\n";
        }
        // Two triangles a side, in the order bottom, top, low y, high y, low x, high x. Each is
        // wound anticlockwise seen from outside; swapping two indices would turn a face inward.
        const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                  {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
        for (const auto& f : faces) {
            out << "<FACE VERTEXID=\"" << f[0] << " " << f[1] << " " << f[2] << "\" />\n";
        }
        out << "</SUBMESH>\n</MESH>\n";
        return out.str();
    }

    static std::string Material(int r, int g, int b) {
        std::ostringstream out;
        out << "<HEADER MAGIC=\"XRF\" VERSION=\"910\" />\n<MATERIAL NUMMAPS=\"0\">\n<AMBIENT>" << r << " " << g << " "
            << b << " 255</AMBIENT>\n<DIFFUSE>" << r << " " << g << " " << b
            << " 255</DIFFUSE>\n<SPECULAR>0 0 0 255</SPECULAR>\n<SHININESS>0</SHININESS>\n</MATERIAL>\n";
        return out.str();
    }

    // One second: the foot at rest, raised by `lift` at half a second, at rest again.
    static std::string FootCycle(float lift) {
        std::ostringstream out;
        out << "<HEADER MAGIC=\"XAF\" VERSION=\"910\" />\n<ANIMATION DURATION=\"1\" NUMTRACKS=\"1\">\n"
            << "<TRACK BONEID=\"1\" NUMKEYFRAMES=\"3\">\n";
        const float times[3] = {0.0f, 0.5f, 1.0f};
        for (int k = 0; k < 3; ++k) {
            // The x of 10 repeats footL's offset in Skeleton, because a keyframe replaces the
            // bone's translation instead of adding to it. With 0 here the foot would jump
            // sideways.
            out << "<KEYFRAME TIME=\"" << times[k] << "\">\n<TRANSLATION>10 0 " << (k == 1 ? lift : 0.0f)
                << "</TRANSLATION>\n<ROTATION>0 0 0 1</ROTATION>\n</KEYFRAME>\n";
        }
        out << "</TRACK>\n</ANIMATION>\n";
        return out.str();
    }

private:
    // A static inside an inline member function is one object for the whole program, however many
    // source files include this header.
    static int& Counter() {
        static int counter = 0;
        return counter;
    }
    std::filesystem::path _previous;
    std::filesystem::path _root;
};

}  // namespace cdz::test
