/*
 * Checks how music files are accepted, measured and played along with a drill. The first tests
 * write small hand-made files into the temporary home and compare the verdict or the length read
 * from them, with no window needed. The later ones share a fixture that joins the music control, a
 * timeline, the main panel and the set and performer singletons, and play real tones through the
 * toolkit's back end. Since that back end reports through events, these tests run the event loop
 * until a condition holds or a time limit passes.
 */
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/DrillMediaCtrl.h"
#include "app/PanelMain.h"
#include "timeline/PanelTimeline.h"
#include "timeline/MusicFileLength.h"

#include "MusicTestSupport.h"
#include "TestHome.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// The home is asked for at each call, so the path follows a fresh home opened in between.
wxString HomeFile(const wxString& name) {
    return wxString::FromUTF8(cdz::test::CurrentHome()) + wxFileName::GetPathSeparator() + name;
}

// The file must exist, because its length sizes the buffer before anything is read.
std::string Bytes(const wxString& path) {
    wxFFile file(path, "rb");
    wxString ignored;
    std::string bytes(static_cast<size_t>(file.Length()), '\0');
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

// The temporary file object closes at the end of the statement, so the bytes are on disk before
// the code under test opens the path.
void Write(const wxString& path, const std::string& bytes) { wxFFile(path, "wb").Write(bytes.data(), bytes.size()); }

// A fixed seed gives the same bytes in every run, so a verdict on noise cannot change from one run
// to the next.
std::string Noise(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a short cycle, so the byte is taken from
        // higher up.
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// MPEG-1 layer III frames of 128 kbit/s at 44.1 kHz (417 bytes each), silent.
std::string SilentFrames(int frames) {
    // A frame's length follows from its header: 144 * 128000 / 44100 is 417.96, cut to 417 without
    // padding. At exactly this size the next header stands where a reader following the first one
    // looks for it.
    std::string frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    std::string bytes;
    for (int i = 0; i < frames; ++i) bytes += frame;
    return bytes;
}

// A header that looks like audio was enough: music whose data is noise, or a WAV file that
// announces gigabytes it does not hold, was "loaded successfully" and could not be played.
TEST(MusicFile, TheDataAfterTheHeaderMustBeTheSoundItAnnounces) {
    // The explicit length is needed because the text holds zero bytes, at the first of which a
    // plain literal would end. The tag's size field is zero, so audio may follow right after these
    // ten bytes.
    const std::string id3("ID3\x03\0\0\0\0\0\0", 10);
    const wxString tone = HomeFile("tone.wav");
    ASSERT_TRUE(cdz::test::WriteToneWav(tone, 200));
    std::string huge = Bytes(tone);
    // Sizes in a WAV file are little-endian. Offset 4 holds the size of all that follows the first
    // 8 bytes: 0x80000024 is 2147483684, and 8 more make the 2147483692 expected below. Offset 40
    // holds the size of the sound data.
    huge.replace(4, 4, std::string("\x24\0\0\x80", 4));
    huge.replace(40, 4, std::string("\0\0\0\x80", 4));
    std::string dataTooLong = Bytes(tone);
    // The outer size stays true here, so the data chunk's own size has to be checked as well: it
    // claims 2147483648 bytes where the 200 ms tone has 3200 after its 44 bytes of headers.
    dataTooLong.replace(40, 4, std::string("\0\0\0\x80", 4));
    std::string noFormat = Bytes(tone);
    // Renaming the chunk at offset 12 hides the format description, while the sound after it stays
    // intact.
    noFormat.replace(12, 4, "junk");
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // nullptr: music
    };
    // The accepted files show what is tolerated: no tag at all, three frames alone, and 300 zero
    // bytes between tag and first frame. One good frame followed by noise is refused, so a single
    // valid header does not suffice.
    const Case cases[] = {
        {"tagged.mp3", id3 + SilentFrames(20), nullptr},
        {"bare.mp3", SilentFrames(3), nullptr},
        {"padded.mp3", id3 + std::string(300, '\0') + SilentFrames(20), nullptr},
        {"noise.mp3", id3 + Noise(200000), "no MPEG audio"},
        {"one-frame-then-noise.mp3", SilentFrames(1) + Noise(200000), "no MPEG audio"},
        {"huge.wav", huge, "announces 2147483692 bytes but holds 3244"},
        {"data-too-long.wav", dataTooLong, "announces 2147483648 bytes of sound but holds 3200"},
        {"no-format.wav", noFormat, "no format before its sound"},
        {"noise.ogg", "OggS" + Noise(5000), "Ogg file"},
        {"noise.flac", "fLaC" + Noise(5000), "FLAC file"},
    };
    for (const Case& c : cases) {
        const wxString path = HomeFile(c.name);
        Write(path, c.bytes);
        const wxString problem = DrillMediaCtrl::CheckMusicFile(path);
        if (c.problem == nullptr) {
            EXPECT_TRUE(problem.empty()) << c.name << ": " << problem;
        } else {
            EXPECT_TRUE(problem.Contains(c.problem)) << c.name << ": " << problem;
        }
    }
}

TEST(MusicFile, OnlyReadableAudioFilesAreMusic) {
    const wxString wav = HomeFile("tone.wav");
    ASSERT_TRUE(cdz::test::WriteToneWav(wav, 200));
    const wxString notes = HomeFile("notes.mp3");
    wxFFile(notes, "w").Write(wxString("these are not sounds"));
    const wxString empty = HomeFile("empty.wav");
    // Opening for writing creates the file, which then stays at zero bytes.
    wxFFile(empty, "w").Close();
    struct Case {
        wxString path;
        const char* problem;  // nullptr: music
    };
    // The last case is the home folder itself: a path that exists but is no file gets the same
    // answer as a missing one.
    for (const Case& c : {Case{wav, nullptr}, Case{HomeFile("missing.mp3"), "does not exist"},
                          Case{notes, "not music"}, Case{empty, "not music"},
                          Case{wxString::FromUTF8(cdz::test::CurrentHome()), "does not exist"}}) {
        const wxString problem = DrillMediaCtrl::CheckMusicFile(c.path);
        if (c.problem == nullptr) {
            EXPECT_TRUE(problem.empty()) << c.path << ": " << problem;
        } else {
            EXPECT_TRUE(problem.Contains(c.problem)) << c.path << ": " << problem;
        }
    }
}

// The length is read from the file's headers, before the back end has played a note.
TEST(MusicFile, ItsLengthComesFromItsHeaders) {
    const wxString wav = HomeFile("two.wav");
    ASSERT_TRUE(cdz::test::WriteToneWav(wav, 2000));
    EXPECT_EQ(cdz::music::ReadMusicFileLength(wav), 2000);

    // An ID3 tag, then 128 kbit/s MPEG-1 layer III frames: 48000 bytes play three seconds.
    std::string mp3 = std::string("ID3\x03\x00\x00\x00\x00\x00\x0A", 10) + std::string(10, '\0');
    // A single frame header stands before zeros, so the length can come only from its bit rate and
    // the byte count: 128 kbit/s is 16 bytes per millisecond, and 48000 / 16 = 3000. Counting the
    // 20 tag bytes too would give 3001.
    const std::string frames = std::string("\xFF\xFB\x90\x64", 4) + std::string(48000 - 4, '\0');
    wxFFile(HomeFile("cbr.mp3"), "wb").Write((mp3 + frames).data(), mp3.size() + frames.size());
    EXPECT_EQ(cdz::music::ReadMusicFileLength(HomeFile("cbr.mp3")), 3000);

    // A Xing header counts 100 frames of 1152 samples at 44.1 kHz.
    std::string vbr = std::string("\xFF\xFB\x90\x64", 4) + std::string(32, '\0') + "Xing" +
                      std::string("\x00\x00\x00\x01\x00\x00\x00\x64", 8) + std::string(2000, '\0');
    wxFFile(HomeFile("vbr.mp3"), "wb").Write(vbr.data(), vbr.size());
    // The product gives 2612 ms. Going by the bit rate instead, the file's 2048 bytes would come
    // to just 128 ms, so this shows that the frame count takes precedence.
    EXPECT_EQ(cdz::music::ReadMusicFileLength(HomeFile("vbr.mp3")), 100L * 1152 * 1000 / 44100);

    wxFFile(HomeFile("noise.mp3"), "w").Write(wxString("these are not sounds"));
    // Zero stands for an unknown length, whether the file is unreadable as music or absent.
    EXPECT_EQ(cdz::music::ReadMusicFileLength(HomeFile("noise.mp3")), 0);
    EXPECT_EQ(cdz::music::ReadMusicFileLength(HomeFile("missing.wav")), 0);
}

// The music control in a shown frame, with a drill and the playback step, on the real clock.
class MusicPlayback : public ::testing::Test {
protected:
    // The singletons outlive a test, so they are dropped before being fetched anew. The music
    // control needs the frame as parent for its window, and the panel, sets and performers all get
    // the same timeline, which the fixture owns.
    void SetUp() override {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        frame = new wxFrame(nullptr, wxID_ANY, "Cadenzia");
        frame->Show();
        music = DrillMediaCtrl::Instance();
        ASSERT_TRUE(music->CreateWindow(frame));
        sets = DrillSetListSingleton::GetInstance();
        performers = PerformerListSingleton::GetInstance();
        timeline = std::make_unique<PanelTimeline>();
        main = std::make_unique<PanelMain>();
        main->SetTimeline(timeline.get());
        sets->SetTimeline(timeline.get());
        performers->SetTimeline(timeline.get());
        for (int i = 0; i < 3; ++i) sets->AddNewSet(8, -1, false, true);
        sets->SetCurrentSetAndCount(1, 0);
    }
    // The order matters: playback stops while everything it uses still exists, and the singletons
    // let go of the timeline before it is deleted. The panel, which was given the timeline too,
    // goes before it, and the music control before the frame that holds its window.
    void TearDown() override {
        performers->StopPlayback();
        sets->SetTimeline(nullptr);
        performers->SetTimeline(nullptr);
        main.reset();
        timeline.reset();
        DrillMediaCtrl::DeleteInstance();
        frame->Destroy();
        wxTheApp->Yield();
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }
    // Runs the event loop until the condition holds or the time is up.
    template <class Condition>
    bool PumpUntil(Condition condition, long ms) {
        wxStopWatch watch;
        while (!condition() && watch.Time() < ms) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        // The condition is asked once more, so that one fulfilled during the last wait still
        // counts.
        return condition();
    }

    // The frame is released with Destroy, as the toolkit deletes its top-level windows itself; the
    // two unique pointers below are the fixture's own.
    wxFrame* frame = nullptr;
    DrillMediaCtrl* music = nullptr;
    DrillSetListSingleton* sets = nullptr;
    PerformerListSingleton* performers = nullptr;
    std::unique_ptr<PanelTimeline> timeline;
    std::unique_ptr<PanelMain> main;
};

TEST_F(MusicPlayback, AMissingFileIsRefusedBeforeTheBackEndSeesIt) {
    wxString error;
    EXPECT_FALSE(music->Load(HomeFile("gone.mp3"), &error));
    EXPECT_TRUE(error.Contains("does not exist"));
    EXPECT_FALSE(music->IsLoaded());
    // The drill plays on without music.
    performers->StartPlayback();
    EXPECT_TRUE(performers->IsPlaying());
    main->UpdateView();
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(MusicPlayback, MusicThatCannotBePlayedLeavesTheMusicAsItWas) {
    const wxString wav = HomeFile("kept.wav");
    ASSERT_TRUE(cdz::test::WriteToneWav(wav, 400));
    wxString error;
    ASSERT_TRUE(music->Load(wav, &error)) << error;
    const wxString noise = HomeFile("noise.mp3");
    Write(noise, std::string("ID3\x03\0\0\0\0\0\0", 10) + Noise(100000));
    // The refused file must not replace the name of the music loaded before it.
    EXPECT_FALSE(music->Load(noise, &error));
    EXPECT_TRUE(error.Contains("no MPEG audio")) << error;
    EXPECT_TRUE(music->HasMusicFile());
    EXPECT_TRUE(music->GetFileName().EndsWith("kept.wav")) << music->GetFileName();
}

TEST_F(MusicPlayback, UnloadingKeepsAPendingFilesNameAndLeavesTheStandInNameAfterLoadedMusic) {
    const wxString wav = HomeFile("pending.wav");
    ASSERT_TRUE(cdz::test::WriteToneWav(wav, 400));
    wxString error;
    ASSERT_TRUE(music->Load(wav, &error)) << error;
    // The music has not been reported as loaded yet, since the event loop has not been run here
    // since Load. In this state unloading drops the music but keeps its name.
    music->UnloadMedia();
    EXPECT_FALSE(music->HasMusicFile());
    EXPECT_TRUE(music->GetFileName().EndsWith("pending.wav")) << music->GetFileName();

    ASSERT_TRUE(music->Load(wav, &error)) << error;
    // Sets by hand the state that the back end's report would bring, so that the other branch of
    // unloading is reached without waiting.
    music->SetLoaded(true);
    music->UnloadMedia();
    EXPECT_FALSE(music->IsLoaded());
    EXPECT_TRUE(music->GetFileName().EndsWith("unload.mp3")) << music->GetFileName();
    EXPECT_TRUE(wxFileName(music->GetFileName()).IsAbsolute());
    // Nothing loaded: unloading again changes nothing.
    music->UnloadMedia();
    EXPECT_TRUE(music->GetFileName().EndsWith("unload.mp3"));
}

TEST_F(MusicPlayback, WhileTheMusicPlaysItsPositionIsThePlaybackClock) {
    const wxString wav = HomeFile("show.wav");
    ASSERT_TRUE(cdz::test::WriteToneWav(wav, 8000));
    wxString error;
    ASSERT_TRUE(music->Load(wav, &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return music->IsLoaded(); }, 10000)) << "the back end never reported the music loaded";
    EXPECT_TRUE(music->GetFileName().EndsWith("show.wav"));

    // Playback starts with the picture of set 1, at time 0: the music plays at once, from its start.
    performers->StartPlayback();
    EXPECT_FALSE(music->HasDelayedPlay());
    // The condition itself advances the drill, as a frame timer would, and waits for more than 300
    // ms of music so that the comparisons below run on a moving clock.
    ASSERT_TRUE(PumpUntil(
        [&] {
            main->UpdateView();
            return music->IsPlaying() && music->Tell() > 300;
        },
        10000))
        << "the music never started";
    // Starting at -1 makes the final check fail if the music was not playing in any of the 20
    // frames, as the loop skips its comparisons then.
    long long lastPosition = -1;
    for (int frames = 0; frames < 20; ++frames) {
        wxTheApp->Yield(true);
        wxMilliSleep(16);
        main->UpdateView();
        if (!music->IsPlaying()) continue;
        // The step read the music's position and the performers stand there.
        EXPECT_EQ(performers->GetPlaybackPosition(), main->GetPlaybackTime());
        EXPECT_GE(main->GetPlaybackTime(), lastPosition);
        lastPosition = main->GetPlaybackTime();
    }
    EXPECT_GT(lastPosition, 300);
    performers->StopPlayback();
    // The back end may take a while to stop, so the test polls instead of checking at once.
    EXPECT_TRUE(PumpUntil([&] { return !music->IsPlaying(); }, 5000));
}

TEST_F(MusicPlayback, StoppingDuringTheDelayKeepsTheMusicSilent) {
    const wxString wav = HomeFile("late.wav");
    ASSERT_TRUE(cdz::test::WriteToneWav(wav, 2000));
    ASSERT_TRUE(music->Load(wav));
    ASSERT_TRUE(PumpUntil([&] { return music->IsLoaded(); }, 10000));
    // Set 1 lies half a second before the music: playback starts the music that much later.
    timeline->SetUseMusicTempo(true);
    timeline->SetLayout({{1.0, 1.0}, {}, {-500, 2500, 5500}});
    timeline->CalculateSetAndCount();
    sets->SetCurrentSetAndCount(1, 0);
    performers->StartPlayback();
    // Shows that a delayed start was really pending; without it the silence checked at the end
    // would prove nothing.
    ASSERT_TRUE(music->HasDelayedPlay());
    performers->StopPlayback();
    EXPECT_FALSE(music->HasDelayedPlay());
    // The waits of 450 and 200 ms add up to 650, past the 500 ms after which the music would have
    // started. The second one, with a condition that is never true, also lets events through, so a
    // start still queued would show.
    wxMilliSleep(450);
    main->UpdateView();
    PumpUntil([] { return false; }, 200);
    EXPECT_FALSE(music->IsPlaying());
}

}  // namespace
