#include "ui/display_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "surface/qt_text.h"

std::vector<std::string> display_lines(const QTextEdit& box)
{
    QTextDocument* document = box.document();
    // Asking for the size lays out every block at the box's current width.
    (void)document->documentLayout()->documentSize();

    std::vector<std::string> lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() == 0) {
            lines.push_back(to_cp1252(text));
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines.push_back(to_cp1252(text.mid(line.textStart(), line.textLength())));
        }
    }
    // An empty box holds one empty block: no display line with text.
    if (lines.size() == 1 && lines.front().empty())
        lines.clear();
    return lines;
}
