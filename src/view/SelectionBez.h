#pragma once

#include "motion/Bezier.h"
#include "view/Selection.h"

// The free lasso: a curve through the mouse points, closed back to its first node
// for the inside test, that selects the displayed performers it encloses.
class SelectionBez : public Selection {
public:
    SelectionBez();
    void StartAt(VECTOR2 point) override;
    void Draw(unsigned int renderMode) override;
    void Finish(VECTOR2 point, wxMouseEvent* event) override;
    void MoveTo(VECTOR2 point) override;

    const Bezier& GetLasso() const { return _lasso; }

private:
    // The crossings of the lasso with the vertical line through x, lowest first.
    std::vector<float> prv_Crossings(float x) const;
    void prv_CloseLasso();
    void prv_OpenLasso();

    Bezier _lasso;
    bool _closed = false;
};
