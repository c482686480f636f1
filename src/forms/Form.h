#pragma once

#include "performers/GroupableObject.h"
#include "view/WidgetExpand.h"

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>

#include <memory>
#include <string>
#include <vector>

// A form that lays performers out on the field (stand-in: name, the names of the
// performers on its dots, display mode, expand handle, clone and archive record).
class Form : public GroupableObject {
public:
    enum { DISPLAY_EDIT = 531, DISPLAY_NORMAL = 532 };

    explicit Form(std::string name = std::string()) : GroupableObject(std::move(name)) {}

    virtual std::shared_ptr<Form> Clone() const { return std::make_shared<Form>(*this); }

    int GetPerformerCount() const { return static_cast<int>(_performerNames.size()); }
    void AddPerformerByName(const std::string& name) { _performerNames.push_back(name); }
    void RemoveAllPerformers(bool /*updateHandles*/) { _performerNames.clear(); }
    void RemovePerformerByName(const std::string& name);

    // Reads set, subset and form number from a "Form n Set s Subset u" or "BullPen n ..." name;
    // numbers that cannot be read keep the caller's values. False for any other name.
    static bool ParseFormName(const std::string& name, int& set, int& subset, int& formNumber);

    bool IsSelected() const { return _selected; }
    bool IsEditMode() const { return _displayMode == DISPLAY_EDIT; }
    void SetEditMode(bool /*onlySelectedForm*/) {
        _displayMode = DISPLAY_EDIT;
        _selected = true;
    }
    void SetNormalMode() {
        _displayMode = DISPLAY_NORMAL;
        _selected = false;
    }

    virtual void Draw(int /*renderMode*/, bool /*formMode*/) {}
    virtual void DrawHandles(int /*renderMode*/) {}

    WidgetExpand& GetWidgetExpand() { return _expand; }
    const WidgetExpand& GetWidgetExpand() const { return _expand; }

    void Save(boost::archive::text_oarchive& ar, unsigned int version) const;
    static std::shared_ptr<Form> LoadThisForm(boost::archive::text_iarchive& ar, unsigned int version);

private:
    std::vector<std::string> _performerNames;
    int _displayMode = DISPLAY_NORMAL;
    bool _selected = false;
    WidgetExpand _expand;
};
