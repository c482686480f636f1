#include "view/PixelHeightFont.h"

#include <wx/dcscreen.h>

#include <algorithm>
#include <map>
#include <utility>

namespace cdz::view {

namespace {

// Larger than any size a screen font is asked for; the search stops there.
constexpr int kLargestPoints = 4096;

// The size the toolkit's own search finds, with fewer measurements: a character's
// height grows nearly in proportion to the point size, so one measurement places the
// answer within a size or two, and the sizes beside it settle it. Zero when no size
// fits (the toolkit then has its own answer).
int PointsAtPixelHeight(wxFont& font, int pixels) {
    wxScreenDC dc;
    std::map<int, int> heights;
    auto heightAt = [&](int points) {
        auto found = heights.find(points);
        if (found == heights.end()) {
            font.SetPointSize(points);
            dc.SetFont(font);
            found = heights.emplace(points, dc.GetCharHeight()).first;
        }
        return found->second;
    };
    const int start = font.GetPointSize();
    if (start <= 0) {
        return 0;
    }
    const int startHeight = heightAt(start);
    int points = startHeight > 0 ? int(std::clamp<long long>(static_cast<long long>(start) * pixels / startHeight, 1, kLargestPoints))
                                 : start;
    if (heightAt(points) <= pixels) {
        while (points < kLargestPoints && heightAt(points + 1) <= pixels) {
            ++points;
        }
        return points;
    }
    while (points > 1) {
        --points;
        if (heightAt(points) <= pixels) {
            return points;
        }
    }
    return 0;
}

}  // namespace

wxFont AtPixelHeight(const wxFont& font, int pixels) {
    static std::map<std::pair<wxString, int>, wxFont> made;
    if (!font.IsOk() || pixels <= 0) {
        return font;
    }
    const auto key = std::make_pair(font.GetNativeFontInfoDesc() + (font.GetUnderlined() ? "|u" : "") +
                                        (font.GetStrikethrough() ? "|s" : ""),
                                    pixels);
    auto found = made.find(key);
    if (found == made.end()) {
        wxFont sized(font);
        const int points = PointsAtPixelHeight(sized, pixels);
        if (points > 0) {
            sized.SetPointSize(points);
        } else {
            sized = font;
            sized.SetPixelSize(wxSize(0, pixels));
        }
        found = made.emplace(key, sized).first;
    }
    return found->second;
}

wxFont PixelHeightFont(int pixels, wxFontFamily family, wxFontStyle style, wxFontWeight weight, bool underlined,
                       const wxString& face) {
    // The toolkit makes such a font at 10 points first, then sizes it.
    return AtPixelHeight(wxFont(10, family, style, weight, underlined, face), pixels);
}

}  // namespace cdz::view
