#include "forms/Form.h"

#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>
#include <sstream>

void Form::RemovePerformerByName(const std::string& name) {
    _performerNames.erase(std::remove(_performerNames.begin(), _performerNames.end(), name), _performerNames.end());
}

bool Form::ParseFormName(const std::string& name, int& set, int& subset, int& formNumber) {
    if (name.rfind("Form ", 0) != 0 && name.rfind("BullPen", 0) != 0) {
        return false;
    }
    std::istringstream words(name);
    std::string word;
    int* targets[] = {&formNumber, &set, &subset};
    words >> word;
    for (int* target : targets) {
        if (!(words >> word)) {
            break;
        }
        try {
            size_t used = 0;
            const int value = std::stoi(word, &used);
            if (used == word.size()) {
                *target = value;
            }
        } catch (const std::exception&) {
        }
        words >> word;
    }
    return true;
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
