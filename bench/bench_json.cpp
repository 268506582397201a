// The JSON library: RapidJSON's writer against nlohmann::json, writing the
// same documents, and the cost of the METAR JSON object in the program.
//
// Each corpus report is decoded and written once by metar_json; the events
// of each document (keys, values, braces) are recorded; the two libraries
// then write the recorded events of the whole corpus: RapidJSON by its SAX
// writer into a string buffer, nlohmann::json by building its document
// object and dumping it, as code using that library does.
#include <benchmark/benchmark.h>

#include <rapidjson/reader.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "dcdmetar.hpp"
#include "json_writer.hpp"
#include "metar_json.hpp"

namespace {

// The kinds of parse events replayed by both writers. Because the corpus is parsed with
// kParseNumbersAsStringsFlag, every number in the recorded documents arrives through RawNumber as
// a Number event.
enum class Kind { StartObject, EndObject, StartArray, EndArray, Key, String, Int, Number, Bool, Null };
// text holds the key, string or number exactly as written; integer is filled only for Int events.
struct Event {
    Kind kind;
    std::string text;  // key, string, or number as written
    long long integer = 0;
};
using Document = std::vector<Event>;

// Records the events of a document that RapidJSON's reader parses.
struct Recorder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Recorder> {
    // Non-owning target that must be set before Parse; every event is appended to it in document
    // order.
    Document* doc;
    // Each handler returns true so the reader keeps going; a false return would make RapidJSON
    // stop the parse with an error.
    bool add(Kind k, std::string t = {}, long long i = 0) {
        doc->push_back(Event{k, std::move(t), i});
        return true;
    }
    bool Null() { return add(Kind::Null); }
    bool Bool(bool) { return add(Kind::Bool); }
    bool Int(int i) { return add(Kind::Int, {}, i); }
    bool Uint(unsigned i) { return add(Kind::Int, {}, i); }
    bool Int64(int64_t i) { return add(Kind::Int, {}, i); }
    // Values above the largest long long wrap to negative numbers in this cast.
    bool Uint64(uint64_t i) { return add(Kind::Int, {}, static_cast<long long>(i)); }
    // The written digits are kept as text, so a number such as 1013 or 29.92 is replayed byte for
    // byte rather than reformatted.
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) { return add(Kind::Number, std::string(s, n)); }
    bool String(const char* s, rapidjson::SizeType n, bool) { return add(Kind::String, std::string(s, n)); }
    bool Key(const char* s, rapidjson::SizeType n, bool) { return add(Kind::Key, std::string(s, n)); }
    bool StartObject() { return add(Kind::StartObject); }
    bool EndObject(rapidjson::SizeType) { return add(Kind::EndObject); }
    bool StartArray() { return add(Kind::StartArray); }
    bool EndArray(rapidjson::SizeType) { return add(Kind::EndArray); }
};

// Parallel vectors: index i in each refers to the same corpus line.
struct Corpus {
    std::vector<std::string> reports;
    std::vector<DecodedReport> records;
    std::vector<int> answers;
    std::vector<Document> documents;
};

// Built once on first call and shared by all three benchmarks, so loading, decoding and parsing
// are kept out of the timings. An unreadable corpus leaves every vector empty and the benchmarks
// loop over nothing.
const Corpus& corpus() {
    static const Corpus c = [] {
        Corpus out;
        std::ifstream in(EPHEMIX_BENCH_DATA_DIR "/metar/corpus.txt");
        for (std::string line; std::getline(in, line);) out.reports.push_back(line);
        // Sized up front so DcdMETAR can fill records[i] in place; answers.back() is then the
        // decoder's result for report i.
        out.records.resize(out.reports.size());
        for (std::size_t i = 0; i < out.reports.size(); ++i) {
            out.answers.push_back(DcdMETAR(out.reports[i].c_str(), out.records[i]));
            std::string station;
            // With a null directory, the station object holds only the identifier.
            station_json(station, out.records[i].station_id, nullptr);
            JsonBuffer json;
            metar_json(json, out.reports[i], out.answers.back(), out.records[i], station);
            Document doc;
            Recorder r;
            r.doc = &doc;
            rapidjson::Reader reader;
            rapidjson::StringStream s(json.GetString());
            reader.Parse<rapidjson::kParseNumbersAsStringsFlag>(s, r);
            out.documents.push_back(std::move(doc));
        }
        return out;
    }();
    return c;
}

// One buffer is reused across documents. It is cleared before each document so that GetSize counts
// that document alone, and a fresh Writer starts each document at nesting level zero.
void BM_RapidJsonWriter(benchmark::State& state) {
    const auto& docs = corpus().documents;
    rapidjson::StringBuffer buffer;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const Document& doc : docs) {
            buffer.Clear();
            rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
            for (const Event& e : doc) {
                switch (e.kind) {
                    case Kind::StartObject: w.StartObject(); break;
                    case Kind::EndObject: w.EndObject(); break;
                    case Kind::StartArray: w.StartArray(); break;
                    case Kind::EndArray: w.EndArray(); break;
                    case Kind::Key: w.Key(e.text.data(), static_cast<rapidjson::SizeType>(e.text.size())); break;
                    case Kind::String: w.String(e.text.data(), static_cast<rapidjson::SizeType>(e.text.size())); break;
                    case Kind::Int: w.Int64(e.integer); break;
                    // The number text is copied unchanged, so RapidJSON does no number formatting
                    // here.
                    case Kind::Number: w.RawValue(e.text.data(), e.text.size(), rapidjson::kNumberType); break;
                    case Kind::Bool: w.Bool(true); break;
                    case Kind::Null: w.Null(); break;
                }
            }
            // Summed over all iterations; SetBytesProcessed turns the total into output bytes per
            // second.
            bytes += buffer.GetSize();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * docs.size()));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_RapidJsonWriter)->Unit(benchmark::kMillisecond);

void BM_NlohmannJson(benchmark::State& state) {
    const auto& docs = corpus().documents;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const Document& doc : docs) {
            // Holds the open containers from the outermost to the innermost. Only the innermost
            // container is ever modified, so the pointers to its ancestors stay valid while it
            // grows.
            std::vector<nlohmann::json*> stack;
            nlohmann::json root;
            std::string key;
            // Stores the value as the root, as the next array element, or under the last key seen.
            // It returns the stored value's address so that a new container can be pushed onto the
            // stack.
            auto place = [&](nlohmann::json value) -> nlohmann::json* {
                if (stack.empty()) {
                    root = std::move(value);
                    return &root;
                }
                nlohmann::json& parent = *stack.back();
                if (parent.is_array()) {
                    parent.push_back(std::move(value));
                    return &parent.back();
                }
                return &(parent[key] = std::move(value));
            };
            for (const Event& e : doc) {
                switch (e.kind) {
                    case Kind::StartObject: stack.push_back(place(nlohmann::json::object())); break;
                    case Kind::StartArray: stack.push_back(place(nlohmann::json::array())); break;
                    case Kind::EndObject:
                    case Kind::EndArray: stack.pop_back(); break;
                    // The key waits here until the next value event consumes it.
                    case Kind::Key: key = e.text; break;
                    case Kind::String: place(e.text); break;
                    case Kind::Int: place(e.integer); break;
                    // stod turns every number into a double, so the text 12 is dumped as 12.0; the
                    // byte totals of the two writers therefore differ.
                    case Kind::Number: place(std::stod(e.text)); break;
                    case Kind::Bool: place(true); break;
                    case Kind::Null: place(nullptr); break;
                }
            }
            bytes += root.dump().size();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * docs.size()));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_NlohmannJson)->Unit(benchmark::kMillisecond);

// The program's own METAR JSON object of each decoded corpus report (no
// station directory: the station object holds the identifier).
void BM_MetarJsonObject(benchmark::State& state) {
    // Reuses the records decoded in corpus(), so only the building of the station and METAR JSON
    // objects is timed, not decoding.
    const Corpus& c = corpus();
    JsonBuffer out;
    std::string station;
    for (auto _ : state) {
        for (std::size_t i = 0; i < c.reports.size(); ++i) {
            // Both outputs are reused across reports and cleared so that each report starts from
            // empty.
            out.Clear();
            station.clear();
            station_json(station, c.records[i].station_id, nullptr);
            metar_json(out, c.reports[i], c.answers[i], c.records[i], station);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * c.reports.size()));
}
BENCHMARK(BM_MetarJsonObject)->Unit(benchmark::kMillisecond);

}  // namespace
