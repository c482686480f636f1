#include "forms/Form.h"

#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>

void Form::RemovePerformerByName(const std::string& name) {
    _performerNames.erase(std::remove(_performerNames.begin(), _performerNames.end(), name), _performerNames.end());
}

void Form::Save(boost::archive::text_oarchive& ar, unsigned int /*version*/) const {
    const int type = 0;
    const std::string name = GetName();
    ar << type;
    ar << name;
    ar << _performerNames;
}

std::shared_ptr<Form> Form::LoadThisForm(boost::archive::text_iarchive& ar, unsigned int /*version*/) {
    int type = 0;
    std::string name;
    ar >> type;
    ar >> name;
    auto form = std::make_shared<Form>(name);
    ar >> form->_performerNames;
    return form;
}
