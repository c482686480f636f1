#pragma once

#include <memory>
#include <string>

class Form;
class ObjectGroup;

// A holder of a group of forms (stand-in: adding, finding and removing forms).
class FormPod {
public:
    FormPod();

    std::shared_ptr<ObjectGroup> GetGroup() const { return _group; }
    bool AddForm(std::shared_ptr<Form> form);
    std::shared_ptr<Form> GetFormAt(int i) const;
    int GetFormCount() const;
    void RemoveAllForms();
    bool RemoveForm(const std::shared_ptr<Form>& form);
    bool RemoveFormByName(const std::string& name);

private:
    std::shared_ptr<ObjectGroup> _group;
};
