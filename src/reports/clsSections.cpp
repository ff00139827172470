#include "reports/clsSections.h"

clsSection& clsSections::Add(const QString& SectionHTMLCode, qint16 SectionType)
{
    items_.push_back(clsSection{SectionHTMLCode, SectionType});
    return items_.back();
}
