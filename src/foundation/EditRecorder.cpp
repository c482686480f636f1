#include "foundation/EditRecorder.h"

#include "foundation/ServiceSlot.h"

EditRecorder& EditRecorder::Get() { return ServiceSlot<EditRecorder>::Get(); }

void EditRecorder::Set(EditRecorder* recorder) { ServiceSlot<EditRecorder>::Set(recorder); }

std::unique_ptr<EditRecorder::OpenMove> EditRecorder::OpenPerformerMove(int, int, PerformerGroup*) { return nullptr; }

void EditRecorder::RecordHidden(PerformerGroup*, bool) {}

void EditRecorder::RecordPerformerMove(int, int, PerformerGroup*) {}

void EditRecorder::RecordLabelFont(const wxFont&) {}

void EditRecorder::RecordPathChange(int, int, PerformerGroup*) {}

void EditRecorder::RecordFormChange(const std::shared_ptr<Form>&) {}

void EditRecorder::RecordFormsChange(FormPod*) {}

void EditRecorder::RecordFormsPasted(int, int, FormPod*, bool) {}
