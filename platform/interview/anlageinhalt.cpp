#include "interview/anlageinhalt.h"

#include "core/print/anlage.h"

AnlageInhalt::AnlageInhalt(const QList<Anlage>& anlagen)
{
    m_pages.reserve(anlagen.size());
    for (const Anlage& anlage : anlagen) {
        FormularSeite page(int(m_pages.size()) + 1, FormularSeitenTabelle::Overview, BesitzerType(anlage.besitzer()));
        FormDocumentForm form;
        form.title = anlage.titel(0);
        form.html = anlage.printString().toHtml();
        page.setContent(form);
        m_pages.push_back(page);
    }
    if (!anlagen.isEmpty()) {
        const Anlage& first = anlagen.first();
        m_title = first.printString().title().isEmpty() ? first.titel(1) : first.printString().title();
        m_headLines = first.printString().headerLines();
    }
}

QList<const FormularSeite*> AnlageInhalt::allPages() const
{
    QList<const FormularSeite*> pages;
    for (const FormularSeite& page : m_pages)
        pages.append(&page);
    return pages;
}

QList<Identifikator> AnlageInhalt::identifikatoren() const
{
    QList<Identifikator> ids;
    for (const FormularSeite& page : m_pages)
        ids.append(page.identifikator());
    return ids;
}
