// JSON form of the save records (filled in with the serializer).
