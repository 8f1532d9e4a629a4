// SPDX-License-Identifier: GPL-3.0-or-later
#include "designbatch.h"

#include "designoutcome.h"
#include "exitstatus.h"
#include "faults.h"
#include "floatchars.h"
#include "interruption.h"
#include "jsondocument.h"
#include "latin1text.h"

#include <csv.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <string_view>
#include <utility>

namespace {

// What a column of the batch file holds.
enum class Column { Design, Mode, Currents, Number };

struct ColumnRole
{
    Column column;
    size_t number = 0; // the index in inputFields for Column::Number
};

std::optional<ColumnRole> columnNamed(std::string_view name)
{
    if (name == "design")
        return ColumnRole { Column::Design };
    if (name == "mode")
        return ColumnRole { Column::Mode };
    if (name == "currents")
        return ColumnRole { Column::Currents };
    for (size_t i = 0; i < inputFields.size(); ++i) {
        if (name == inputFields[i].name)
            return ColumnRole { Column::Number, i };
    }
    return {};
}

const auto replaceInvalid = nlohmann::json::error_handler_t::replace;

// The text with each ill-formed UTF-8 sequence replaced by U+FFFD, as JSON Lines records are.
std::string validUtf8(const std::string &text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; }))
        return text; // ASCII, as nearly every field is
    const std::string quoted = nlohmann::json(text).dump(-1, ' ', false, replaceInvalid);
    if (quoted.size() == text.size() + 2 && quoted.compare(1, text.size(), text) == 0)
        return text;
    return nlohmann::json::parse(quoted).get<std::string>();
}

// A CSV field in UTF-8: as it is when it needs no quotes, else quoted by libcsv.
std::string csvField(const std::string &utf8)
{
    const std::string text = validUtf8(utf8);
    if (text.find_first_of(",\"\r\n") == std::string::npos
        && (text.empty() || (text.front() != ' ' && text.back() != ' ')))
        return text;
    std::string quoted(text.size() * 2 + 2, '\0');
    quoted.resize(csv_write(quoted.data(), quoted.size(), text.data(), text.size()));
    return quoted;
}

// The nearest double in its shortest form that reads back the same.
void appendCsvNumber(std::string &text, const OutcomeValue &value)
{
    char digits[32];
    const std::to_chars_result end = value.whole
        ? std::to_chars(digits, digits + sizeof digits, int32_t(value.value))
        : floatToChars(digits, digits + sizeof digits, double(value.value));
    text.append(digits, end.ptr);
}

// Reads the rows and writes their records.
class Batch
{
public:
    Batch(const BatchOptions &options, CommandContext &context)
        : m_options(options)
        , m_out(context.streams.out)
        , m_err(context.streams.err)
    {
    }

    // libcsv's callbacks: one field, the end of a row.
    static void fieldEnded(void *field, size_t size, void *batch)
    {
        static_cast<Batch *>(batch)->m_fields.emplace_back(static_cast<const char *>(field), size);
    }
    static void rowEnded(int, void *batch) { static_cast<Batch *>(batch)->endRow(); }

    // False once the header is unusable or standard output fails: the rest is not read.
    bool usable() const { return m_status == exitstatus::ok; }
    // The caller asked the batch to end (see interruption.h): the rows after are not run.
    bool interrupted() const { return m_interrupted; }
    bool headerSeen() const { return m_headerSeen; }
    int status() const { return m_status; }

private:
    void endRow()
    {
        std::vector<std::string> fields;
        fields.swap(m_fields);
        if (!usable())
            return;
        if (m_interrupt && m_interrupt->load(std::memory_order_relaxed)) {
            // Noted here and thrown after the parser: its callbacks are C.
            m_interrupted = true;
            m_status = exitstatus::fault;
            return;
        }
        if (!m_headerSeen) {
            m_headerSeen = true;
            readHeader(fields);
            return;
        }
        ++m_row;
        runRow(fields);
    }

    void readHeader(const std::vector<std::string> &names)
    {
        std::map<std::string, bool> seen;
        for (const std::string &name : names) {
            const std::optional<ColumnRole> role = columnNamed(name);
            if (!role || seen[name]) {
                m_err << "tav4 design: " << (role ? "a second column " : "unknown column ") << '"'
                      << shown(latin1ToUtf8(utf8ToLatin1(name)))
                      << "\" in the batch header; the columns are design, mode, L2, C1, k, l, "
                         "a, C2, v1, i1, currents\n";
                m_status = exitstatus::usage;
                return;
            }
            seen[name] = true;
            m_columns.push_back(*role);
        }
        if (m_options.csv)
            writeCsvHeader();
    }

    void runRow(const std::vector<std::string> &fields)
    {
        if (fields.size() != m_columns.size()) {
            invalid(std::to_string(fields.size()) + " fields where the header names "
                    + std::to_string(m_columns.size()));
            return;
        }
        const DesignNames *design = m_options.design;
        DesignInputTexts given;
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string &field = fields[i];
            if (field.empty())
                continue; // an empty cell takes the default
            switch (m_columns[i].column) {
            case Column::Design:
                design = designNamed(field);
                if (!design) {
                    invalid("design \"" + field
                            + "\": the designs are lowpass, asymmetrical, symmetrical and "
                              "transformer");
                    return;
                }
                break;
            case Column::Mode:
                given.mode = field;
                break;
            case Column::Currents:
                given.currents = field;
                break;
            case Column::Number:
                given.numbers[m_columns[i].number] = field;
                break;
            }
        }
        if (!design) {
            invalid("no design: the row and the command line name none");
            return;
        }
        DesignInputs inputs;
        try {
            inputs = designInputs(given, m_options.asTyped, "", m_options.defaults);
        } catch (const DesignInputError &error) {
            invalid(error.message());
            return;
        }
        ValueFileDestination destination;
        destination.write = m_options.valueFolder.has_value();
        if (destination.write) {
            char number[16];
            std::snprintf(number, sizeof number, "%04zu-", m_row);
            destination.path = *m_options.valueFolder + '/' + number + design->valueFileName;
            destination.atomic = true;
        }
        DesignOutcome outcome = runDesign(*design, inputs, destination);
        requireDoubleRange(outcome);
        write(outcome);
    }

    void invalid(const std::string &message)
    {
        if (m_options.csv) {
            m_buffer += std::to_string(m_row) + ",invalid," + csvField(message);
            m_buffer.append(4 + inputFields.size() + outcomeValueNames().size(), ',');
            endLine();
            return;
        }
        nlohmann::ordered_json record = jsonDocument();
        record["row"] = m_row;
        record["status"] = "invalid";
        record["message"] = message;
        writeRecord(record);
    }

    void write(const DesignOutcome &outcome)
    {
        if (m_options.csv) {
            writeCsvRow(outcome);
            return;
        }
        // One record for each shape of outcome, rewritten in place row after row.
        const int shape = (int(outcome.design->kind) * 2 + int(outcome.state.energyInL1)) * 3
            + int(outcome.status);
        nlohmann::ordered_json &record = m_records[{ shape, outcome.valueFile.has_value() }];
        if (record.is_null()) {
            record = jsonDocument();
            record["row"] = m_row;
            addOutcomeJson(record, outcome, m_options.report);
        } else {
            record["row"].get_ref<nlohmann::ordered_json::number_unsigned_t &>() = m_row;
            refreshOutcomeJson(record, outcome);
        }
        writeRecord(record);
    }

    void writeCsvHeader()
    {
        m_buffer += "row,status,message,design,mode,currents";
        for (const InputField &field : inputFields)
            m_buffer += std::string(",input_") + field.name;
        for (const char *name : outcomeValueNames())
            m_buffer += std::string(",") + name;
        m_buffer += ",value_file";
        endLine();
    }

    void writeCsvRow(const DesignOutcome &outcome)
    {
        static const char *const statusNames[] = { "ok", "refused", "fault" };
        m_buffer += std::to_string(m_row);
        for (const std::string &field :
             { std::string(statusNames[int(outcome.status)]), csvField(outcomeMessage(outcome)),
               std::string(outcome.design->name),
               std::string(transferModeName(outcome.inputs.texts.transferMode)),
               std::string(currentUnitName(outcome.inputs.currents)) })
            (m_buffer += ',') += field;
        for (const InputField &field : inputFields)
            (m_buffer += ',') += csvField(latin1ToUtf8(outcome.inputs.texts.*field.text));
        const std::vector<OutcomeValue> values = outcomeValues(outcome);
        size_t next = 0;
        for (const char *name : outcomeValueNames()) {
            m_buffer += ',';
            if (next < values.size() && std::string_view(values[next].name) == name)
                appendCsvNumber(m_buffer, values[next++]);
        }
        (m_buffer += ',') += outcome.valueFile ? csvField(*outcome.valueFile) : std::string();
        endLine();
    }

    // One JSON Lines record, serialized straight into the output buffer.
    void writeRecord(const nlohmann::ordered_json &record)
    {
        using Serializer = nlohmann::detail::serializer<nlohmann::ordered_json>;
        Serializer serializer(nlohmann::detail::output_adapter<char>(m_buffer), ' ',
                              replaceInvalid);
        serializer.dump(record, false, false, 0);
        endLine();
    }

    // The output goes out in blocks of about 64 KiB, whole lines each.
    void endLine()
    {
        m_buffer += '\n';
        if (m_buffer.size() >= 65536)
            flush();
    }

public:
    // A failed write (a full disk, a reader gone with SIGPIPE ignored) ends the batch; the
    // command line reports it.
    void flush()
    {
        m_out.write(m_buffer.data(), std::streamsize(m_buffer.size()));
        m_buffer.clear();
        if (!m_out)
            m_status = exitstatus::fault;
    }

private:
    const BatchOptions &m_options;
    std::ostream &m_out;
    std::ostream &m_err;
    std::string m_buffer; // records not yet written
    std::map<std::pair<int, bool>, nlohmann::ordered_json> m_records; // by shape, see write()
    std::vector<std::string> m_fields;
    std::vector<ColumnRole> m_columns;
    bool m_headerSeen = false;
    size_t m_row = 0; // data rows so far, the header not counted
    int m_status = exitstatus::ok;
    const std::atomic<bool> *m_interrupt = interruptionFlag();
    bool m_interrupted = false;
};

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Blanks belong to the fields: a trailing blank in a number is for the strict check to see.
int noBlanks(unsigned char)
{
    return 0;
}

} // namespace

int runBatch(const BatchOptions &options, CommandContext &context)
{
    std::ifstream file;
    std::istream *in = &context.streams.in;
    if (options.source != "-") {
        file.open(options.source, std::ios::binary);
        if (!file) {
            context.streams.err << "tav4 design: " << shown(options.source) << ": "
                                << withFullStop(systemErrorMessage(errno)) << '\n';
            return exitstatus::fault;
        }
        in = &file;
    }

    csv_parser parser;
    if (csv_init(&parser, 0) != 0)
        return exitstatus::fault;
    csv_set_space_func(&parser, noBlanks);
    // A field's buffer grows by this much at a time (by 128 bytes otherwise: a cell of
    // megabytes would be copied thousands of times).
    csv_set_blk_size(&parser, 65536);
    Batch batch(options, context);
    char buffer[65536];
    bool first = true;
    while (batch.usable() && *in) {
        in->read(buffer, sizeof buffer);
        const char *start = buffer;
        auto size = static_cast<size_t>(in->gcount());
        // A UTF-8 byte order mark, as spreadsheets write it, goes before the parser sees it:
        // in the first field it would keep a quoted name from being unquoted.
        if (std::exchange(first, false)
            && std::string_view(buffer, size).starts_with(byteOrderMark)) {
            start += byteOrderMark.size();
            size -= byteOrderMark.size();
        }
        if (size > 0
            && csv_parse(&parser, start, size, Batch::fieldEnded, Batch::rowEnded, &batch) != size)
            break;
    }
    if (batch.usable())
        csv_fini(&parser, Batch::fieldEnded, Batch::rowEnded, &batch);
    batch.flush();
    const bool readError = in->bad();
    csv_free(&parser);
    if (batch.interrupted())
        throw Interrupted();
    if (readError) {
        context.streams.err << "tav4 design: " << shown(options.source) << ": cannot be read\n";
        return exitstatus::fault;
    }
    context.streams.out.flush();
    if (batch.status() == exitstatus::fault)
        return exitstatus::fault; // standard output failed: reported at the end of the run
    if (batch.usable() && !batch.headerSeen()) {
        context.streams.err << "tav4 design: the batch has no header row\n";
        return exitstatus::usage;
    }
    return batch.status();
}
