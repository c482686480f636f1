#pragma once

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include <memory>
#include <string>

class Extents;
class Form;
class ObjectGroup;
class VECTOR2;
class VECTOR3;
class WidgetExpand;
class WidgetRotate;

// Forms that belong together (a subset's, a tool's new ones, the clipboard, an
// undo copy), held by one object group "FORMS" whose members have distinct names.
class FormPod {
public:
    FormPod();
    ~FormPod();

    std::shared_ptr<ObjectGroup> GetGroup() const { return _group; }
    int GetFormCount() const;
    std::shared_ptr<Form> GetFormAt(int index) const;
    bool AddForm(std::shared_ptr<Form> form);
    bool RemoveForm(std::string name);
    void RemoveAllForms();
    void CopyFrom(const FormPod& other);
    FormPod& CloneFormsFrom(const FormPod& other);
    void MoveAllBy(const VECTOR3& offset);
    void ExpandAll(const WidgetExpand& source, const VECTOR2& point, int pickName);
    void RotateAll(const WidgetRotate& source, const VECTOR2& point, int pickName, double degrees);
    void AddToExtents(Extents& box) const;
    void Flip(int axis);
    WidgetRotate* GetFirstWidgetRotate();

    // The record: the number of forms, then each form's type code and record.
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    // A name no member of the pod has yet, made from the given one.
    std::string prv_FreeName(const std::string& name) const;

    std::shared_ptr<ObjectGroup> _group;
};

BOOST_CLASS_VERSION(FormPod, 0)
BOOST_CLASS_TRACKING(FormPod, boost::serialization::track_never)
