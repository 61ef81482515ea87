#pragma once

#include "interview/formularinhalt.h"

class Anlage;

// The form contents of one attachment (Anlage): its print text as the one
// page of the contents, for the form preview to show, print and save.
class AnlageInhalt : public FormularTypeBase
{
public:
    explicit AnlageInhalt(const Anlage& anlage);

    QList<const FormularSeite*> allPages() const override { return {&m_page}; }
    Identifikator identifikator() const { return m_page.identifikator(); }
    const FormularSeite& page() const { return m_page; }

private:
    FormularSeite m_page;
};
