// The .NET serializer on the record bench_nrbf reads and writes: the board
// save with 1000 slots, the same classes, members and values. It prints the
// stream's size and the mean time of one write + read in microseconds, which
// bench/nrbf_reference.sh sets beside our own figure.

using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class MainSaveLoad {
    [Serializable]
    public class PlacementReferences {
        public bool isFull;
        public int level;
        public bool isUnlocked;
        public int ID;

        public PlacementReferences(bool full, int pieceLevel, bool unlocked, int id) {
            isFull = full;
            level = pieceLevel;
            isUnlocked = unlocked;
            ID = id;
        }
    }

    public int SAVEVERSION = 1;
    public List<PlacementReferences> SavedPlacementReferences = new List<PlacementReferences>();
}

public static class NrbfReference {
    const int Slots = 1000;
    const int Warmup = 300;

    static MainSaveLoad Board() {
        var record = new MainSaveLoad();
        for (int i = 0; i < Slots; ++i)
            record.SavedPlacementReferences.Add(
                new MainSaveLoad.PlacementReferences(i % 3 != 0, i % 12, i % 5 != 0, i));
        return record;
    }

    public static int Main(string[] args) {
        int rounds = args.Length > 0 ? int.Parse(args[0]) : 3000;
        var formatter = new BinaryFormatter();
        var record = Board();
        var stream = new MemoryStream();
        long checksum = 0;
        var watch = new Stopwatch();
        for (int i = 0; i < Warmup + rounds; ++i) {
            if (i == Warmup) watch.Start();
            stream.SetLength(0);
            formatter.Serialize(stream, record);
            stream.Position = 0;
            var back = (MainSaveLoad)formatter.Deserialize(stream);
            checksum += back.SavedPlacementReferences.Count;
        }
        watch.Stop();
        double micros = watch.Elapsed.TotalMilliseconds * 1000.0 / rounds;
        Console.WriteLine("bytes {0}", stream.Length);
        Console.WriteLine("entries {0}", checksum / (Warmup + rounds));
        Console.WriteLine("us_per_write_read {0:F1}", micros);
        return 0;
    }
}
