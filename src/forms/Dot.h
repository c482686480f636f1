#pragma once

#include "archive/LoadPointer.h"
#include "foundation/FieldPosition.h"

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include <memory>
#include <string>

class Form;
class Performer;

// One place on a form where one performer stands: the performer's name, the
// owning form (weakly) and the field position.
class Dot {
public:
    Dot() = default;
    explicit Dot(std::weak_ptr<Form> form) : _form(std::move(form)) {}
    Dot(std::weak_ptr<Form> form, const VECTOR3& point);
    ~Dot();
    Dot(const Dot&) = delete;
    // Copies the performer name and the position's value, never the owner.
    Dot& operator=(const Dot& other);

    void SetForm(std::weak_ptr<Form> form) { _form = std::move(form); }
    std::shared_ptr<Form> GetForm() const { return _form.lock(); }

    // Empty (and the name cleared) when no performer has the dot's name any more.
    std::shared_ptr<Performer> GetPerformer();
    std::string GetPerformerName();
    FieldPosition* GetPosition() const { return _position.get(); }
    void SetPosition(const VECTOR3& point);

    void SetPerformer(std::string performerName);
    void PopPerformer(std::string formName);
    void SetPerformerForm(std::string formName);
    void MovePerformer();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _performerName;
        if constexpr (Archive::is_loading::value) {
            _position.reset();
            _position.reset(cdz::files::LoadPointer<FieldPosition>(ar));
        } else {
            FieldPosition* position = _position.get();
            ar& position;
        }
    }

private:
    friend class Form;

    std::string _performerName;
    std::weak_ptr<Form> _form;
    std::unique_ptr<FieldPosition> _position;
};

BOOST_CLASS_VERSION(Dot, 0)
BOOST_CLASS_TRACKING(Dot, boost::serialization::track_never)
