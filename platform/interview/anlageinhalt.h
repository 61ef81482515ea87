#pragma once

#include "interview/formularinhalt.h"

#include <QList>

#include <vector>

class Anlage;

// The form contents of attachments (Anlage): each one's print text as one
// page of the contents (numbered from 1 in order), for the form preview to
// show, print and save.
class AnlageInhalt : public FormularTypeBase
{
public:
    explicit AnlageInhalt(const QList<Anlage>& anlagen);

    QList<const FormularSeite*> allPages() const override;
    // The pages' identifiers in order.
    QList<Identifikator> identifikatoren() const;

private:
    std::vector<FormularSeite> m_pages;
};
