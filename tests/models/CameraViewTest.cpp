/*
 * Checks that a CameraView is read as location then focus, comes back equal after being written,
 * and by default looks down from above.
 */
#include "foundation/CameraView.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(CameraView, ArchivedAsLocationThenFocus) {
    // Record header, then the two vectors (the first one with its own header).
    std::istringstream in("22 serialization::archive 18 0 0 0 0 1 2 3 4.5 -5 6");
    cdz::files::CheckedTextIArchive ia(in);
    CameraView view;
    ia >> view;
    EXPECT_EQ(view.GetLocation(), VECTOR3(1, 2, 3));
    EXPECT_EQ(view.GetFocus(), VECTOR3(4.5f, -5, 6));

    std::ostringstream out;
    {
        // The inner scope destroys the archive before the text is taken, so whatever it writes on
        // closing is included.
        cdz::files::TextOArchive oa(out);
        oa << view;
    }
    std::istringstream back(out.str());
    cdz::files::CheckedTextIArchive ib(back);
    CameraView loaded;
    ib >> loaded;
    EXPECT_EQ(loaded, view);
}

TEST(CameraView, DefaultIsTheOverheadView) {
    EXPECT_EQ(CameraView(), CameraView(VECTOR3(0, -0.1f, 21), VECTOR3(0, 0, 0)));
}
