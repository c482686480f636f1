#pragma once

#include "forms/Dot.h"
#include "forms/Form.h"
#include "forms/FormLine.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "view/GUI.h"

#include "LogCapture.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <memory>
#include <string>
#include <vector>

using FormsLogCapture = cdz::test::LogCapture;

// A fresh performer list and a set list of one set, at set 1 count 0.
class FormsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        DrillSetListSingleton::GetInstance()->AddNewSet(8, -1, false, true);
        DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    }
    void TearDown() override {
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }

    // The performer of that number, numbering new performers up to it.
    static std::shared_ptr<Performer> AddPerformer(const std::string& name) {
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();
        std::shared_ptr<Performer> performer = list->GetPerformerByName(name);
        while (!performer && list->GetLastPerformerNumber() < std::stoi(name)) {
            std::shared_ptr<Performer> added = list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
            if (added->GetName() == name)
                performer = added;
        }
        return performer;
    }
    static void DropPerformer(const std::string& name) {
        PerformerListSingleton::GetInstance()->DeletePerformerByName(wxString::FromUTF8(name));
    }

    // A group of new performers with the given names, in order.
    static std::unique_ptr<PerformerGroup> MakeGroup(const std::vector<std::string>& names) {
        auto group = std::make_unique<PerformerGroup>("test", false, false);
        for (const auto& name : names) {
            std::shared_ptr<Performer> performer = PerformerListSingleton::GetInstance()->GetPerformerByName(name);
            group->Add(performer ? performer : AddPerformer(name));
        }
        return group;
    }

    // A shown line from `from` to `to` named as form 0 of set 1, subset 0, with `count` dots.
    static std::shared_ptr<FormLine> MakeLine(VECTOR2 from, VECTOR2 to, int count,
                                              const std::string& name = "Form 0 Set 1 Subset 0") {
        auto line = std::make_shared<FormLine>();
        line->SetName(name);
        line->SetEndPoint(from, 0);
        line->SetEndPoint(to, 1);
        line->Initialize(true);
        line->SetDotCount(count);
        return line;
    }

    // The names on the dots, in dot order ("" for a free dot).
    static std::vector<std::string> DotNames(const Form& form) {
        std::vector<std::string> names;
        for (const std::unique_ptr<Dot>& dot : form.GetDotList()) names.push_back(dot->GetPerformerName());
        return names;
    }

    static VECTOR3 DotAt(const Form& form, int i) { return form.GetDotList()[i]->GetPosition()->GetPosition(); }

    // Puts the named performers on the dots in order (an empty name leaves a dot free).
    static void Place(Form& form, const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i].empty())
                continue;
            if (!PerformerListSingleton::GetInstance()->GetPerformerByName(names[i]))
                AddPerformer(names[i]);
            ASSERT_TRUE(form.PlacePerformerAt(names[i], static_cast<int>(i))) << names[i];
        }
    }
};
