/*
 * Stores and restores a table's columns as a flat run of values in which position alone gives each
 * value its meaning. WriteCol puts a type code before each column and then lets the column write
 * itself; ReadCol turns that code back into a class and hands the reader to a new column of it.
 * Each kind runs the common part first and then its own values, so a WriteData and its ReadData
 * must change together. Real and table columns also carry a tag text, by which their readers tell
 * the newest layout from the legacy one.
 */
#include "core/tables/column_definitions.h"

#include "core/tables/checks.h"
#include "core/tables/column_kinds.h"

const char* const kFloatColumnTag = "FLOATCOLUMN2";
const char* const kFlexColumnTag = "FLEXCOLUMN2";

// A count of zero or less attaches nothing. When a column fails, the ones before it stay attached
// and the refresh at the end is not reached.
void TGridTable::ReadCol(TValueReader& reader)
{
    int32_t count = 0;
    try {
        count = reader.ReadInteger();
    } catch (const std::exception&) {
        throw EColumnReadError("Error reading column count");
    }
    for (int32_t i = 0; i < count; ++i) {
        try {
            const TColumnClass columnClass = ColumnTypeClass(reader.ReadInteger());
            if (!columnClass)
                throw EColumnReadError("Error Column Class not defined");
            AttachColumn(TColumn::CreateFromReader(columnClass, *this, reader));
        } catch (const std::exception& error) {
            // The number in the message counts from 0, so a failure in the third column is
            // reported as column 2. The cause is kept as the tail of the text.
            throw EColumnReadError(Format("Error occured when creating column %d: %s", i, error.what()));
        }
        SyncTableColumns();
    }
    NotifyRefresh();
}

void TGridTable::WriteCol(TValueWriter& writer) const
{
    writer.WriteInteger(ColumnCount());
    for (int32_t i = 0; i < ColumnCount(); ++i) {
        const TColumn& column = Column(i);
        // The code has to come first, since the reader must choose the class before it knows which
        // values follow.
        writer.WriteInteger(ColumnTypeCode(column.ClassType()));
        column.WriteData(writer);
    }
}

// ---------------------------------------------------------------------------
// Common part

void TColumn::WriteData(TValueWriter& writer) const
{
    writer.WriteListBegin();
    for (const std::string& line : header_)
        writer.WriteString(line);
    writer.WriteListEnd();
    writer.WriteBoolean(Visible);
    writer.WriteBoolean(GroupShared);
}

void TColumn::ReadData(TValueReader& reader)
{
    // Emptied first, so that reading into a column that has header lines replaces them instead of
    // adding to them.
    header_.clear();
    reader.ReadListBegin();
    while (!reader.EndOfList())
        header_.push_back(reader.ReadString());
    reader.ReadListEnd();
    Visible = reader.ReadBoolean();
    GroupShared = reader.ReadBoolean();
}

// ---------------------------------------------------------------------------
// Kind parts

void TEnumColumn::WriteData(TValueWriter& writer) const
{
    TColumn::WriteData(writer);
    writer.WriteListBegin();
    // The order matters: cells hold item numbers counted from 1, so item 3 is the third text in
    // this list.
    for (const std::string& item : Items)
        writer.WriteString(item);
    writer.WriteListEnd();
}

void TEnumColumn::ReadData(TValueReader& reader)
{
    TColumn::ReadData(reader);
    Items.clear();
    reader.ReadListBegin();
    while (!reader.EndOfList())
        Items.push_back(reader.ReadString());
    reader.ReadListEnd();
}

void TIntColumn::WriteData(TValueWriter& writer) const
{
    TColumn::WriteData(writer);
    writer.WriteInteger(Default);
    writer.WriteInteger(Min);
    writer.WriteInteger(Max);
}

void TIntColumn::ReadData(TValueReader& reader)
{
    TColumn::ReadData(reader);
    Default = reader.ReadInteger();
    Min = reader.ReadInteger();
    Max = reader.ReadInteger();
}

void TFloatColumn::WriteData(TValueWriter& writer) const
{
    TColumn::WriteData(writer);
    writer.WriteBoolean(TopDepth);
    // The tag stands where the legacy layout has its label, so one ReadString is enough to tell
    // the two apart.
    writer.WriteString(kFloatColumnTag);
    writer.WriteString(UnitLabel);
    writer.WriteFloat(Default);
}

void TFloatColumn::ReadData(TValueReader& reader)
{
    TColumn::ReadData(reader);
    TopDepth = reader.ReadBoolean();
    const std::string text = reader.ReadString();
    if (text != kFloatColumnTag) {
        // Legacy layout: the text is the label and no default follows.
        UnitLabel = text;
        // Default keeps the value it had before the call.
        return;
    }
    UnitLabel = reader.ReadString();
    Default = reader.ReadFloat();
}

void TStringColumn::WriteData(TValueWriter& writer) const
{
    TColumn::WriteData(writer);
    writer.WriteString(DefaultText);
    writer.WriteFloat(Width);
}

void TStringColumn::ReadData(TValueReader& reader)
{
    TColumn::ReadData(reader);
    DefaultText = reader.ReadString();
    Width = reader.ReadFloat();
}

void TTableColumn::WriteData(TValueWriter& writer) const
{
    TColumn::WriteData(writer);
    writer.WriteString(kFlexColumnTag);
    writer.WriteListBegin();
    for (int32_t i = 0; i < templates_.Count(); ++i) {
        const TGridTable* templ = templates_.GetTable(i);
        // An empty entry is still written, because the position in the list is the item number
        // less one. Dropping the second of three entries would give item 3's template to item 2.
        writer.WriteInteger(templ ? templ->Identifier() : -1);
    }
    writer.WriteListEnd();
}

void TTableColumn::ReadData(TValueReader& reader)
{
    TColumn::ReadData(reader);
    while (templates_.Count() > 0)
        templates_.Delete(templates_.Count() - 1);
    // The text is consumed either way; in the legacy layout it is not used and the position
    // follows it.
    if (reader.ReadString() == kFlexColumnTag) {
        // Identifiers are resolved when a sub-table is made, so templates may
        // come later in the window definition.
        reader.ReadListBegin();
        while (!reader.EndOfList())
            templates_.AddIdentifier(reader.ReadInteger());
        reader.ReadListEnd();
        return;
    }
    // Legacy layout: one position in GridTables, or the tables whose Identifiers
    // are the item numbers of the first column.
    const int32_t position = reader.ReadInteger();
    const TGridTable& table = *Table();
    // Looks at the columns attached so far, so the enumeration must stand before this column in
    // the definition. Without one as first column, the single position is the whole template list.
    const TEnumColumn* types =
        table.ColumnCount() > 0 ? dynamic_cast<const TEnumColumn*>(&table.Column(0)) : nullptr;
    if (!types) {
        templates_.AddIndex(position);
        return;
    }
    const int32_t itemCount = static_cast<int32_t>(types->Items.size());
    for (int32_t item = 1; item <= itemCount; ++item) {
        // With three items, a hardwired button gets the same position three times, while other
        // tables get the Identifiers 1, 2 and 3 and the position just read goes unused.
        if (table.HardwiredButton)
            templates_.AddIndex(position);
        else
            templates_.AddIdentifier(item);
    }
}
