// The count strip of a drill page: where the page stands among the counts of
// the set before, its own set and the set after (or, on a later subset's page,
// among its own set's counts), shortened with an ellipsis where sets are long.
#include "foundation/Misc.h"
#include "printing/DrillPanel.h"
#include "printing/PrintHelpers.h"
#include "view/PixelHeightFont.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"

#include <wx/dc.h>

#include <cmath>

// What the strip shows: the sets from first to last (a later subset's page shows its own
// set alone), which of them are shortened, and how many counts it spans (16 at most).
struct DrillPanel::CountStrip {
    struct SetCuts {
        bool head = false;  // only the set's last counts are shown
        bool tail = false;  // only its first counts are shown
    };
    // How the strip shows one count: a step along it, a tick, or one of an ellipsis's two dots.
    struct CountMark {
        bool step = false;
        bool tick = false;
        bool dot1 = false;
        bool dot2 = false;
    };

    DrillSetListSingleton* sets = nullptr;
    int cs = 1;
    int csub = 0;
    int N = 1;
    int first = 1;
    int last = 2;
    SetCuts cuts[2];
    int maxFirst = 8;
    static constexpr int maxOther = 8;
    int total = 0;
    wxString title;

    // Count cnt of set s (its subset sub); after counts the current set's counts from
    // the current subset on.
    CountMark MarkOf(int s, int sub, int cnt, int after) const {
        CountMark mark;
        if (csub > 0 && sub < csub) {
            if (cuts[0].head) {
                const int S = sets->GetSubsetStartCount(s, csub, 0);
                mark.step = cnt > S - 8;
                mark.tick = cnt > S - 6;
                mark.dot1 = cnt == S - 7;
                mark.dot2 = cnt == S - 6;
            } else {
                mark.step = mark.tick = true;
            }
        } else if (csub > 0) {
            if (cuts[0].tail) {
                mark.step = after <= 8;
                mark.tick = after < 6;
                mark.dot1 = after == 6;
                mark.dot2 = after == 7;
            } else {
                mark.step = mark.tick = true;
            }
        } else {
            const SetCuts& cut = cuts[s == first ? 0 : 1];
            const int max = s == first ? maxFirst : maxOther;
            const int T = sets->GetCountsForSet(s);
            if (cut.head) {
                mark.step = cnt > T - max;
                mark.tick = cnt > T - max + 2;
                mark.dot1 = cnt == T - max + 1;
                mark.dot2 = cnt == T - max + 2;
            } else if (cut.tail) {
                mark.step = cnt <= max;
                mark.tick = cnt < max - 2;
                mark.dot1 = cnt == max - 2;
                mark.dot2 = cnt == max - 1;
            } else {
                mark.step = mark.tick = true;
            }
        }
        return mark;
    }
};

void DrillPanel::DrawCountStrip(wxDC& dc, double u, bool pdf) {
    const CountStrip strip = prv_PlanCountStrip();
    // The strip's right end stays in place whatever its length.
    // 30 pixels of a page drawn at 96 pixels an inch, so that the strip sits alike at every resolution.
    const double p = _pixelsPerMM;
    int x = int(std::lround(p * 30 * 25.4 / 96)) + int(p * -35) + (16 - strip.total) * int(4 * u);

    wxFont font = prv_DrawCountStripTitle(dc, strip, u, pdf);
    dc.SetPen(wxPen(*wxBLACK, int(u / 3), wxPENSTYLE_SOLID));
    dc.SetBrush(*wxBLACK_BRUSH);
    if (int(2.5 * u) > 0) font = cdz::view::AtPixelHeight(font, int(2.5 * u));
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    dc.SetFont(font);
    for (int s = strip.first; s <= strip.last; ++s) {
        // A later subset's page of the last set has no set after it to show.
        if (s > strip.N) break;
        x = prv_DrawCountStripSet(dc, strip, s, x, u, pdf);
    }
    prv_DrawHaltNotice(dc, strip, font, u, pdf);
}

DrillPanel::CountStrip DrillPanel::prv_PlanCountStrip() const {
    CountStrip strip;
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    strip.sets = sets;
    int csub = 0;
    const int cs = sets->GetCurrentSet(&csub);
    const int N = sets->GetNumberOfSets();
    strip.cs = cs;
    strip.csub = csub;
    strip.N = N;
    strip.first = cs;
    strip.last = cs + 1;
    CountStrip::SetCuts* cuts = strip.cuts;
    int& total = strip.total;
    if (csub > 0) {
        total = sets->GetCountsForSet(cs);
        if (total > 16) {
            const int S = sets->GetSubsetStartCount(cs, csub, 0);
            cuts[0].head = S > 8;
            cuts[0].tail = total - S > 8;
            strip.maxFirst = 16;
        } else {
            strip.maxFirst = total;
        }
        strip.title = _("Set ") + sets->GetSetSubsetLabel(cs, csub);
    } else {
        const int first = cs == 1 ? 1 : cs - 1;
        const int last = cs == N ? cs : cs + 1;
        strip.first = first;
        strip.last = last;
        if (last >= first + 2) {
            int c1 = sets->GetCountsForSet(first);
            int c2 = sets->GetCountsForSet(first + 1);
            if (c1 > 8) {
                cuts[0].head = true;
                c1 = 8;
            }
            if (c2 > 8) {
                cuts[1].tail = true;
                c2 = 8;
            }
            total = c1 + c2;
        } else {
            total = sets->GetCountsForSet(first);
            if (total > 16) {
                if (cs == 1) {
                    cuts[0].tail = true;
                } else if (cs == N) {
                    cuts[0].head = true;
                }
                strip.maxFirst = 16;
            } else {
                strip.maxFirst = total;
            }
        }
        strip.title = _("Set ") + sets->GetSetSubsetLabel(cs, 0);
    }
    if (N == 1) total = 0;
    if (total > 16) total = 16;
    return strip;
}

wxFont DrillPanel::prv_DrawCountStripTitle(wxDC& dc, const CountStrip& strip, double u, bool pdf) {
    wxFont font = _textFont;
    if (int(5 * u) >= 1) font = cdz::view::AtPixelHeight(font, int(5 * u));
    font.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    wxString title = strip.title;
    if (strip.sets->HasRehearsalMark(strip.cs, strip.csub)) {
        title += strip.sets->GetRehearsalMarkText(strip.cs, strip.csub);
    }
    cdz::misc::DrawTextCentred(&dc, title, wxPoint(int(70 * u), int(-u)), pdf);
    return font;
}

// Set s's line, its subsets' labels and counts, and the marker of the page's place, from x
// on; the x where the set ends.
int DrillPanel::prv_DrawCountStripSet(wxDC& dc, const CountStrip& strip, int s, int x, double u, bool pdf) {
    DrillSetListSingleton* sets = strip.sets;
    const int cs = strip.cs;
    const int csub = strip.csub;
    const int last = strip.last;
    const double p = _pixelsPerMM;
    const int step = int(4 * u);
    const wxPoint marker[3] = {wxPoint(int(-1.5 * u), 0), wxPoint(0, int(-2 * u)), wxPoint(int(1.5 * u), 0)};
    const int r = int(0.5 * u);
    const wxString cts = _("cts");

    const int setStart = x;
    dc.DrawLine(x, int(u), x, int(-5 * u));
    const int n = sets->GetDrillSetAt(s) != nullptr ? sets->GetDrillSetAt(s)->GetSubsetCount() : 1;
    int cnt = 1;
    bool prevTick = true;
    int after = 0;
    const int shift = int(p * -5);
    int d1 = 0;
    for (int sub = 0; sub < n; ++sub) {
        const int subStart = x;
        if (sub > 0 && prevTick) {
            dc.DrawLine(x, int(u), x, int(-3 * u));
            const wxString label = sets->GetSetSubsetLabel(s, 0) + sets->GetSubsetLabel(s, sub, false);
            cdz::misc::DrawTextAt(&dc, label, wxPoint(int(subStart + u + shift), int(-7 * u)), pdf);
        }
        if (sub == 0) {
            cdz::misc::DrawTextAt(&dc, _("Set ") + sets->GetSetSubsetLabel(s, 0),
                                  wxPoint(int(setStart + u + shift), int(-9.5 * u)), pdf);
        }
        if (s == cs && sub == csub) {
            dc.DrawPolygon(3, marker, x, 0, wxODDEVEN_RULE);
        }
        if (s >= last) break;
        const int k = sets->GetCountsForSubset(s, sub);
        bool tick = false;
        for (int c = 0; c < k; ++c) {
            if (csub > 0 && sub >= csub) {
                ++after;
            }
            const CountStrip::CountMark mark = strip.MarkOf(s, sub, cnt, after);
            tick = mark.tick;
            if (mark.step) x += step;
            if (mark.dot1) {
                d1 = x;
                dc.DrawCircle(x, 0, r);
            }
            if (mark.dot2) {
                dc.DrawCircle(x, 0, r);
                dc.DrawCircle((d1 + x) / 2, 0, r);
            }
            if (tick) {
                dc.DrawLine(x, 0, x, int(-u));
            }
            ++cnt;
        }
        const int subEnd = x;
        const bool headCutStart = strip.cuts[0].head && sub == 0 && (csub > 1 || cs > s);
        if (s != last && n > 1 && k >= 3 && (prevTick || tick || sub == csub - 1) && !headCutStart) {
            const wxString label = wxString::Format("%i", k) + cts;
            const int cx = (subEnd - subStart) / 2 + subStart;
            cdz::misc::DrawTextCentred(&dc, label, wxPoint(cx, int(-4 * u)), pdf);
            const int w = dc.GetTextExtent(label).GetWidth();
            const int y = int(-2 * u);
            dc.DrawLine(int(subStart + u), y, int(cx - w / 2 - u), y);
            dc.DrawLine(int(subEnd - u), y, int(cx - w / 2 + u + w), y);
        }
        prevTick = tick;
    }
    const int setEnd = x;
    if (s < last) {
        const wxString label = wxString::Format("%i", sets->GetCountsForSet(s)) + cts;
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(label, &w, &h);
        const int lx = (setEnd - setStart) / 2 + setStart - w / 2;
        cdz::misc::DrawTextAt(&dc, label, wxPoint(lx, int(1.5 * u)), pdf);
        dc.DrawLine(int(setStart + u), h, int(lx - u), h);
        dc.DrawLine(int(setEnd - u), h, int(lx + u + w), h);
    }
    return x;
}

// A halt's page is not printed: its strip says so.
void DrillPanel::prv_DrawHaltNotice(wxDC& dc, const CountStrip& strip, wxFont font, double u, bool pdf) {
    const Subset* subset = strip.sets->GetSubset(strip.cs, strip.csub);
    if (strip.csub > 0 && subset != nullptr && subset->IsHalt()) {
        const wxColour background = dc.GetTextBackground();
        font = cdz::view::AtPixelHeight(font, std::max(1, int(5 * u)));
        font.SetWeight(wxFONTWEIGHT_BOLD);
        dc.SetTextForeground(*wxRED);
        dc.SetTextBackground(wxColour(240, 240, 240));
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        dc.SetFont(font);
        cdz::misc::DrawTextAt(&dc, _("This page will not print."), wxPoint(int(-20 * u), int(-15 * u)), pdf);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextBackground(background);
    }
}
