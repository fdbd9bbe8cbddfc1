#pragma once
// The shared random source with chosen answers: draws over a given float range or of value()
// take their answers from queues the test fills, every other draw comes from a seeded source.
// Every draw is written down, so a test can check which draws happened and in what order.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/shared_random.h"
#include "platform/random.h"

namespace fish_test {

class ScriptedRandom final : public tc::Random {
  public:
    // Answers for the next draws over [min, max].
    void Script(float min, float max, std::vector<float> answers) {
        auto& q = ranges_[{min, max}];
        q.insert(q.end(), answers.begin(), answers.end());
    }
    // Answers for the next value() draws.
    void ScriptValues(std::vector<float> answers) {
        values_.insert(values_.end(), answers.begin(), answers.end());
    }

    float Range(float min, float max) override {
        journal.push_back("range " + Text(min) + " " + Text(max));
        auto it = ranges_.find({min, max});
        if (it != ranges_.end() && !it->second.empty()) {
            const float v = it->second.front();
            it->second.pop_front();
            return v;
        }
        return seeded_.Range(min, max);
    }
    int Range(int min, int max) override {
        journal.push_back("int " + std::to_string(min) + " " + std::to_string(max));
        return seeded_.Range(min, max);
    }
    float value() override {
        journal.push_back("value");
        if (!values_.empty()) {
            const float v = values_.front();
            values_.pop_front();
            return v;
        }
        return seeded_.value();
    }
    // Keys the next generator hands out, in order (it falls back to a seeded one after them).
    void ScriptKeys(std::vector<int> keys) { keys_ = std::move(keys); }

    std::unique_ptr<tc::RandomGenerator> MakeGenerator(std::int32_t seed) override {
        journal.push_back("generator " + std::to_string(seed));
        if (keys_.empty())
            return seeded_.MakeGenerator(seed);
        return std::make_unique<KeyGenerator>(std::exchange(keys_, {}), seed);
    }

    // Unused scripted answers left over (a script the code never asked for).
    std::size_t Unused() const {
        std::size_t n = values_.size();
        for (const auto& [range, q] : ranges_)
            n += q.size();
        return n;
    }

    std::vector<std::string> journal;

  private:
    class KeyGenerator final : public tc::RandomGenerator {
      public:
        KeyGenerator(std::vector<int> keys, std::int32_t seed)
            : keys_(std::move(keys)), fallback_(seed) {}
        int Next(int minInclusive, int maxExclusive) override {
            if (next_ < keys_.size())
                return keys_[next_++];
            return fallback_.Next(minInclusive, maxExclusive);
        }
        double NextDouble() override { return fallback_.NextDouble(); }

      private:
        std::vector<int> keys_;
        std::size_t next_ = 0;
        tc::SeededGenerator fallback_;
    };

    static std::string Text(float f) {
        std::string s = std::to_string(f);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }

    tc::SharedRandom seeded_{23};
    std::map<std::pair<float, float>, std::deque<float>> ranges_;
    std::deque<float> values_;
    std::vector<int> keys_;
};

}  // namespace fish_test
