#pragma once

#include "forms/FormLine.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/version.hpp>
#include <wx/log.h>

#include <memory>
#include <string>
#include <vector>

// The staging area of new performers (stand-in: the tidying calls of the
// performer list and the pen's forms as the field record keeps them).
class BullPen {
public:
    void AddPerformerToForm(const std::string& /*performerName*/, const std::string& /*formName*/) {}
    void LayoutForms() {}
    void RemoveEmptyForms() {}
    void RenameForms() {}
    // Stand-in: the pen's frame around its forms belongs to the staging area.
    void Draw(unsigned int /*renderMode*/) const {}
    void AddForm(std::shared_ptr<FormLine> form) { _forms.push_back(std::move(form)); }

    const std::vector<std::shared_ptr<FormLine>>& GetForms() const { return _forms; }

    // The pen's lines, each written as the pointer its shared owner holds.
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        const boost::serialization::collection_size_type count(_forms.size());
        ar << count;
        const boost::serialization::item_version_type itemVersion(1);
        ar << itemVersion;
        for (const std::shared_ptr<FormLine>& form : _forms) {
            const FormLine* pointer = form.get();
            ar << pointer;
        }
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        wxLogStatus("BullPen::Load");
        if (version > 1) {
            throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version,
                                                    "BullPen");
        }
        _forms.clear();
        wxLogStatus("BullPen::Load Forms Cleared");
        boost::serialization::collection_size_type count;
        ar >> count;
        boost::serialization::item_version_type itemVersion(0);
        ar >> itemVersion;
        for (std::size_t i = 0; i < count; ++i) {
            FormLine* pointer = nullptr;
            ar >> pointer;
            if (pointer != nullptr) {
                // Dots learn their form only once a shared owner holds it; a form
                // saved without dots gets one, so that it keeps a place on the field.
                std::shared_ptr<FormLine> form(pointer);
                form->RelinkDots();
                form->AddFirstDot(VECTOR3(0.0f, 0.0f, 0.0f));
                _forms.push_back(std::move(form));
            }
        }
        RemoveEmptyForms();
        LayoutForms();
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    std::vector<std::shared_ptr<FormLine>> _forms;
};

BOOST_CLASS_VERSION(BullPen, 1)
