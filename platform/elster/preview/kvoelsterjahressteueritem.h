#pragma once

#include "elster/api/sendingresponsedata.h"
#include "elster/api/steuerbescheid.h"

#include <QString>

// One return of an e-filing call (an annual return files one per owner; a
// VAT advance return one): its ELSTER data type, the notice request it went
// with, the preview made of it, the reception's answer and the send report
// written for it.
class kvoElsterJahressteuerItem
{
public:
    kvoElsterJahressteuerItem() = default;
    explicit kvoElsterJahressteuerItem(int dataType,
                                       const ElsterAPI::SteuerbescheidRequest& request = ElsterAPI::SteuerbescheidRequest())
        : m_dataType(dataType), m_request(request)
    {
    }

    int getDataType() const { return m_dataType; }
    ElsterAPI::SteuerbescheidRequest getSteuerbescheidRequest() const { return m_request; }
    void setSteuerbescheidRequest(const ElsterAPI::SteuerbescheidRequest& request) { m_request = request; }
    ElsterAPI::PreviewResponseData getPreviewResponse() const { return m_preview; }
    void setPreviewResponse(const ElsterAPI::PreviewResponseData& preview) { m_preview = preview; }
    ElsterAPI::SendingResponseData getSendingResponse() const { return m_sending; }
    void setSendingResponse(const ElsterAPI::SendingResponseData& sending) { m_sending = sending; }
    QString getSendeberichtPath() const { return m_sendeberichtPath; }
    void setSendeberichtPath(const QString& path) { m_sendeberichtPath = path; }

private:
    int m_dataType = 0;
    ElsterAPI::SteuerbescheidRequest m_request;
    ElsterAPI::PreviewResponseData m_preview;
    ElsterAPI::SendingResponseData m_sending;
    QString m_sendeberichtPath;
};
